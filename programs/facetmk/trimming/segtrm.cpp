/*
 * Moves the limits of a trimmed piece off the grid lines and then works out which stretches of
 * each line lie inside them. The snap from snap_tolerances goes to snapped, and the moved limits
 * go to segtrm, whose even-odd pairing relies on no limit point lying on a line. Separators divide
 * the list into contours: snapped leaves them in place and segtrm makes no segment that touches
 * one.
 */
#include "programs/facetmk/trimming/segtrm.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/space/separator.hpp"
#include "surface/geometry/primitives.hpp"

namespace fravel::facetmk {
namespace {

float snap_tolerance(std::span<const float> lines, double longest) {
    constexpr double least_distance = 0.001;
    constexpr float large_parameter = 100;
    constexpr float least_when_large = 0.0002F;

    const double range = double{lines.back()} - lines.front();
    // A range of 10 and a longest line of 500 give 10 * 0.001 / 500 = 0.00002. A length below 1
    // counts as 1, which also avoids a division by zero.
    auto snap = static_cast<float>(range * least_distance / std::max(longest, 1.0));
    if (std::abs(lines.back()) > large_parameter) snap = std::max(snap, least_when_large);
    // Floats near 5000 are about 0.0005 apart, so adding 0.0002 there changes nothing, while the
    // doubled 0.0004 does. The small constant lets a snap of zero grow as well.
    for (const float line : lines) {
        while (line + snap == line) snap = 2 * snap + 1e-8F;
    }
    return snap;
}

float off_the_lines(float value, std::span<const float> lines, float snap) {
    if (std::abs(value - lines.back()) < snap) value = lines.back() - snap;

    const std::span<const float> others = lines.first(lines.size() - 1);
    auto line = std::ranges::lower_bound(others, value - snap);
    // The test uses the value as already moved, so a step up that lands too near the next line is
    // followed by another. The lines must ascend.
    for (; line != others.end() && *line - value < snap; ++line) {
        if (value - *line < snap) value = *line + snap;
    }
    return value;
}

/// An odd number of crossings comes from limits that are not quite closed, or drawn twice in one
/// place: near ones then count once, and a last one without a partner not at all.
InsideStretches paired(std::vector<float>& crossings, float snap) {
    std::ranges::sort(crossings);
    // With a snap of 0.001, the crossings 1, 4 and 4.0001 become 1 and 4, one stretch. An even
    // count is left alone, however near two of them are.
    if (crossings.size() % 2 != 0) {
        const auto is_near = [snap](float low, float high) { return high - low < snap; };
        crossings.erase(std::unique(crossings.begin(), crossings.end(), is_near), crossings.end());
    }
    InsideStretches stretches;
    for (std::size_t k = 1; k < crossings.size(); k += 2) {
        stretches.push_back({crossings[k - 1], crossings[k]});
    }
    return stretches;
}

/// Along the lines on which coordinate `axis` is constant.
std::vector<InsideStretches> inside_stretches(std::span<const Segment2> limits, std::size_t axis,
                                              std::span<const float> lines, float snap_along) {
    // Swaps the coordinates for axis 1, so that x is the one compared with the lines in both
    // cases.
    const auto turned = [axis](Vec2 point) { return Vec2(point[axis], point[1 - axis]); };
    std::vector<std::vector<float>> crossings(lines.size());
    for (const Segment2& limit : limits) {
        const Segment2 segment{turned(limit.from), turned(limit.to)};
        const IndexRange crossed = lines_between(lines, segment.from.x, segment.to.x);
        for (int line = crossed.first; line < crossed.last; ++line) {
            // No end lies on a line, so even the shortest segment that crosses one must count.
            if (const std::optional<double> crossing = surface::intseg(segment, lines[line], 0)) {
                crossings[line].push_back(static_cast<float>(*crossing));
            }
        }
    }
    std::vector<InsideStretches> inside;
    inside.reserve(lines.size());
    // A line without crossings still gets an entry, so that the index here stays the number of the
    // line.
    for (std::vector<float>& on_line : crossings) inside.push_back(paired(on_line, snap_along));
    return inside;
}

}  // namespace

Snap snap_tolerances(const GridLines& lines, Lengths longest) {
    return {snap_tolerance(lines.u, longest.u), snap_tolerance(lines.v, longest.v)};
}

Polyline snapped(std::span<const Vec2> limits, const GridLines& lines, Snap snap) {
    Polyline moved(limits.begin(), limits.end());
    for (Vec2& point : moved) {
        if (is_separator(point)) continue;
        point = {off_the_lines(point.x, lines.u, snap.u), off_the_lines(point.y, lines.v, snap.v)};
    }
    return moved;
}

CellEdges segtrm(std::span<const Vec2> limits, const GridLines& lines, Snap snap) {
    CellEdges edges;
    edges.limits.reserve(limits.size());
    // No segment is added from the last point back to the first, so a closed contour must repeat
    // its first point.
    for (std::size_t k = 1; k < limits.size(); ++k) {
        if (is_separator(limits[k - 1]) || is_separator(limits[k])) continue;
        edges.limits.push_back({limits[k - 1], limits[k]});
    }
    // Crossings on a line of constant u are values of v, so they are compared with the snap of v,
    // and the other way round.
    edges.inside = {inside_stretches(edges.limits, 0, lines.u, snap.v),
                    inside_stretches(edges.limits, 1, lines.v, snap.u)};
    return edges;
}

IndexRange lines_between(std::span<const float> lines, float a, float b) {
    // When no line lies between the values, both ends hold the index of the next line above, from
    // which cells_between finds the cell.
    const auto first = std::ranges::upper_bound(lines, std::min(a, b));
    const float high = std::max(a, b);
    const auto last = std::find_if(first, lines.end(), [high](float line) { return line >= high; });
    return {static_cast<int>(first - lines.begin()), static_cast<int>(last - lines.begin())};
}

}  // namespace fravel::facetmk
