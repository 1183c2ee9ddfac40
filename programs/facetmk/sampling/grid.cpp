/*
 * Evaluates the surface at every crossing of evenly spaced u and v values and keeps the points row
 * by row, u running fastest. The constructor does all the evaluation; row and column only copy
 * points out, converted to Vec3.
 */
#include "programs/facetmk/sampling/grid.hpp"

#include <cassert>

namespace fravel::facetmk {

std::vector<float> grduv(surface::Range range, int count) {
    assert(count >= 2);
    // Filled with the end value, which the loop leaves in the last place, so rounding cannot miss
    // the border. A count of 5 puts the others at 0, 0.25, 0.5 and 0.75 of the range.
    std::vector<float> values(count, range.end);
    for (int i = 0; i + 1 < count; ++i) values[i] = static_cast<float>(range.at(i / (count - 1.0)));
    return values;
}

Grid::Grid(surface::CurrentSurface& surface, const surface::ParameterBox& box, Counts counts)
    : lines_{grduv(box.u, counts.u), grduv(box.v, counts.v)} {
    points_.reserve(lines_.u.size() * lines_.v.size());
    for (const float v : lines_.v) {
        for (const float u : lines_.u) points_.push_back(surface.exact_offset_point(u, v));
    }
}

Polyline3 Grid::row(int j) const {
    Polyline3 line(nu());
    for (int i = 0; i < nu(); ++i) line[i] = Vec3(point(i, j));
    return line;
}

Polyline3 Grid::column(int i) const {
    Polyline3 line(nv());
    for (int j = 0; j < nv(); ++j) line[j] = Vec3(point(i, j));
    return line;
}

}  // namespace fravel::facetmk
