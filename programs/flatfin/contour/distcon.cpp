/*
 * Estimates the distance between two polylines by looking closely only where both pass through the
 * same grid cell. After the input limits are checked, a grid is laid over both and coarsened until
 * some cell is shared. Around each such cell the nearby segments are gathered and measured from
 * vertex to segment in both directions, and the least value is kept.
 */
#include "programs/flatfin/contour/distcon.hpp"

#include <algorithm>
#include <vector>

#include "programs/flatfin/contour/box_tree.hpp"
#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"
#include "support/run/trterror.hpp"

namespace fravel::flatfin {
namespace {

using Points = std::span<const Vec2>;

Points without_last_separator(Points points) {
    return !points.empty() && is_separator(points.back()) ? points.first(points.size() - 1)
                                                          : points;
}

bool crosses_an_edge(Segment2 segment, const Box2& box) {
    const auto crosses = [&](std::size_t axis, double edge, Interval extent) {
        const double run = segment.direction()[axis];
        if (run == 0) return false;
        // For the segment (0, 0) to (4, 2) and an edge at x = 1, t is 0.25 and the height 0.5,
        // which crosses if the edge spans 0 to 1. A segment parallel to the edge has no such t.
        const double t = (edge - segment.from[axis]) / run;
        if (t <= negligible || t >= 1) return false;
        const float place = segment.at(t)[1 - axis];
        return place > extent.min && place < extent.max;
    };
    return crosses(0, box.x.min, box.y) || crosses(0, box.x.max, box.y) ||
           crosses(1, box.y.min, box.x) || crosses(1, box.y.max, box.x);
}

/// Whether a point lies inside the box, or its segment to the next leads through it.
bool enters(Points points, std::size_t i, const Box2& box) {
    return strictly_contains(box, box_around(points[i])) ||
           (i + 1 < points.size() && crosses_an_edge(segment_of(points, i), box));
}

bool passes_through(Points points, const Box2& cell) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (enters(points, i, cell)) return true;
    }
    return false;
}

/// The cells that both pass through, in the finest grid of at most `finest` a side that has any.
std::vector<Box2> shared_cells(Points a, Points b, const Box2& area, int finest) {
    std::vector<Box2> cells;
    // At a count of 1 the only cell is the whole area, which has a margin of 0.1 around both
    // polylines.
    for (int count = finest; count > 0 && cells.empty(); --count) {
        const auto slice = [count](Interval whole, int i) {
            return Interval{static_cast<float>(whole.min + whole.size() * i / count),
                            static_cast<float>(whole.min + whole.size() * (i + 1) / count)};
        };
        for (int i = 0; i < count * count; ++i) {
            // The index gives column and row: in a grid of 3 a side, 5 is column 1, row 2.
            const Box2 cell{slice(area.x, i / count), slice(area.y, i % count)};
            if (passes_through(b, cell) && passes_through(a, cell)) cells.push_back(cell);
        }
    }
    return cells;
}

/// The segments with an end near the box; all those of a short polyline.
std::vector<Segment2> segments_near(Points points, const Box2& box) {
    constexpr std::size_t long_polyline = 50;
    std::vector<Segment2> near;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // Testing the next vertex as well takes in the segment that leads into the box from
        // outside.
        if (points.size() < long_polyline || enters(points, i, box) || enters(points, i + 1, box)) {
            near.push_back(segment_of(points, i));
        }
    }
    return near;
}

float distance_around(const Box2& cell, Points a, Points b) {
    // The nearest parts may lie just across a cell's edge, so a cell of 10 by 4 is searched with 2
    // more on every side.
    const Box2 box = widened(cell, std::min(cell.x.size(), cell.y.size()) / 2);
    const std::vector<Segment2> near_b = segments_near(b, box);
    float least = no_distance;
    for (const Segment2 of_a : segments_near(a, box)) {
        const auto measure_from = [&](Vec2 point) {
            // Where the perpendicular has no foot on the segment, its start is measured instead.
            least = std::min(least, dist2(point, piedperp(point, of_a).value_or(of_a.from)));
        };
        // The loop below takes the start of each segment, which leaves out the last vertex of b.
        measure_from(b.back());
        for (const Segment2 of_b : near_b) {
            measure_from(of_b.from);
            if (const auto foot = piedperp(of_a.from, of_b)) {
                least = std::min(least, dist2(of_a.from, *foot));
            }
        }
    }
    return least;
}

}  // namespace

std::optional<float> distcon(Points a, Points b) {
    constexpr std::size_t most_points = 10000;
    constexpr float touching = 0.01F;
    constexpr Interval domain{-separator_threshold, separator_threshold};
    support::set_program_id("@(#)ch_dist\t1.1 3/26/99");
    a = without_last_separator(a);
    b = without_last_separator(b);
    // Input beyond the limits gives no value at all, whereas an empty polyline gives
    // `no_distance`.
    if (a.size() > most_points || b.size() > most_points) return std::nullopt;
    if (a.empty() || b.empty()) return no_distance;

    const Box2 box_a = box_of(a);
    const Box2 box_b = box_of(b);
    Box2 area = widened(box_a, 0.1F);
    area.include(widened(box_b, 0.1F));
    // The margin is already included, so a coordinate within 0.1 of the threshold is refused too.
    if (!strictly_contains({domain, domain}, area)) return std::nullopt;

    const bool nested = strictly_contains(box_a, box_b) || strictly_contains(box_b, box_a);
    float least = no_distance;
    // When one box encloses the other, the search starts at 2 by 2 and so visits at most 4 cells
    // instead of 81.
    for (const Box2& cell : shared_cells(a, b, area, nested ? 2 : 9)) {
        least = std::min(least, distance_around(cell, a, b));
        // After this early end the result tells that the polylines nearly touch, not which
        // distance is the least.
        if (least < touching) break;
    }
    return least;
}

}  // namespace fravel::flatfin
