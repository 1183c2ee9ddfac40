/*
 * Turns the trimming of a piece from parameters into polylines in space, with separators between
 * them. bord3d evaluates every limit point on the surface, while inner_lines evaluates just the
 * ends of each stretch and takes the points between from the grid.
 */
#include "programs/facetmk/trimming/bord3d.hpp"

#include "foundation/space/separator.hpp"

namespace fravel::facetmk {
namespace {

using surface::ContourPoints;

constexpr Vec3 pen_up{limit_separator, limit_separator, limit_separator};

}  // namespace

ContourPoints bord3d(surface::CurrentSurface& surface, std::span<const Vec2> limits) {
    ContourPoints points{pen_up};
    points.reserve(limits.size() + 2);
    for (const Vec2 limit : limits) {
        // One separator coordinate is enough to break the line. The test keeps such values from
        // being evaluated as parameters.
        const bool parts = is_separator(limit.x) || is_separator(limit.y);
        points.push_back(parts ? pen_up : surface.calofs(limit.x, limit.y));
    }
    // The first separator makes back() valid even without limits; the result is then that one
    // separator.
    if (!is_separator(points.back())) points.push_back(pen_up);
    return points;
}

ContourPoints inner_lines(const Pass& pass, const CellEdges& edges) {
    const Grid& grid = pass.grid;
    const GridLines& lines = grid.lines();
    ContourPoints points;
    // The ends lie on the limits, usually between two nodes, and so need the surface. `nodes.last`
    // is exclusive, and a stretch that passes no node has just its two ends.
    const auto add = [&](Vec2 from, Vec2 to, IndexRange nodes, const auto& node) {
        points.push_back(pass.surface.calofs(from.x, from.y));
        for (int k = nodes.first; k < nodes.last; ++k) points.emplace_back(node(k));
        points.push_back(pass.surface.calofs(to.x, to.y));
        points.push_back(pen_up);
    };
    for (int i = 0; i < grid.nu(); ++i) {
        for (const Interval v : edges.inside.u[i]) {
            add({lines.u[i], v.min}, {lines.u[i], v.max}, lines_between(lines.v, v.min, v.max),
                [&](int j) { return grid.point(i, j); });
        }
    }
    for (int j = 0; j < grid.nv(); ++j) {
        for (const Interval u : edges.inside.v[j]) {
            add({u.min, lines.v[j]}, {u.max, lines.v[j]}, lines_between(lines.u, u.min, u.max),
                [&](int i) { return grid.point(i, j); });
        }
    }
    return points;
}

}  // namespace fravel::facetmk
