/*
 * Cuts the slicer tables at one level and gathers loose segments. secgri passes over patches and
 * curve groups whose boxes miss the window, then sends grids to seccel, which works cell by cell,
 * and polylines to seccrb, which pairs their crossings. The window only selects whole patches and
 * groups: segments are not clipped to it. They come out in the order of the tables and are not
 * chained.
 */
#include "programs/flatfin/slicer/crossings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "programs/flatfin/slicer/geometry.hpp"

namespace fravel::flatfin {
namespace {

/// From the first crossing on the edges of a cell to the last.
std::optional<LevelSegment> across_cell(const std::array<Vec3, 4>& corners, double level) {
    constexpr double same_point = 0.001;
    if (std::ranges::any_of(corners, is_gap)) return std::nullopt;

    std::array<Vec2d, 4> crossings;
    auto end = crossings.begin();
    // The corners go round the cell, so each neighbouring pair is an edge, and the remainder joins
    // the last corner to the first.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (const auto crossing = intz(corners[i], corners[(i + 1) % 4], level)) *end++ = *crossing;
    }
    if (end == crossings.end()) {
        for (auto kept = crossings.begin(); kept != end; ++kept) {
            end = std::remove_if(kept + 1, end,
                                 [&](Vec2d later) { return distance(*kept, later) < same_point; });
        }
    }
    if (end - crossings.begin() < 2) return std::nullopt;
    // Four distinct crossings still give one segment, from the first edge to the last; the two
    // between are left out.
    return LevelSegment{crossings.front(), *(end - 1)};
}

/// Two crossings in one place are a mere touch, and cancel.
std::vector<Vec2d> without_touches(std::span<const Vec2d> crossings) {
    constexpr double same_place = 0.002;
    std::vector<Vec2d> left;
    for (const Vec2d crossing : crossings) {
        const auto twin = std::ranges::find_if(left, [crossing](Vec2d earlier) {
            return support::axis_distance(earlier, crossing) <= same_place;
        });
        if (twin == left.end()) {
            left.push_back(crossing);
        } else {
            // The twin goes as well, so three crossings in one place leave one, and four leave
            // none.
            left.erase(twin);
        }
    }
    return left;
}

}  // namespace

std::vector<LevelSegment> seccel(std::span<const Vec3> grid, std::size_t row_length, double level) {
    std::vector<LevelSegment> segments;
    // The last row only closes the cells of the row before it: 12 points in rows of 4 start cells
    // at rows 0 and 4, which makes 2 x 3 = 6 cells. For a grid with points row_length must not be
    // 0, or the loop would not advance.
    for (std::size_t row = 0; row + row_length < grid.size(); row += row_length) {
        for (std::size_t i = row; i + 1 < row + row_length; ++i) {
            const std::array cell{grid[i], grid[i + 1], grid[i + 1 + row_length],
                                  grid[i + row_length]};
            if (const auto segment = across_cell(cell, level)) segments.push_back(*segment);
        }
    }
    return segments;
}

std::vector<LevelSegment> seccrb(std::span<const Vec3> polyline, double level) {
    std::vector<Vec2d> crossings;
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        if (is_gap(polyline[i - 1]) || is_gap(polyline[i])) continue;
        if (const auto crossing = intz(polyline[i - 1], polyline[i], level)) {
            crossings.push_back(*crossing);
        }
    }
    // Exactly two crossings are joined in the order met along the polyline, with neither the test
    // for touches nor the sort. In the sort, crossings of equal y keep that order.
    if (crossings.size() != 2) {
        crossings = without_touches(crossings);
        std::ranges::stable_sort(crossings, {}, &Vec2d::y);
    }
    if (crossings.size() % 2 != 0) return {};

    std::vector<LevelSegment> segments;
    for (std::size_t i = 0; i < crossings.size(); i += 2) {
        segments.push_back({crossings[i], crossings[i + 1]});
    }
    return segments;
}

std::vector<LevelSegment> secgri(const SlicerTables& tables, const Box2& window, double level) {
    const support::PointPool& pool = tables.pool;
    std::vector<LevelSegment> segments;
    const auto add = [&segments](const std::vector<LevelSegment>& more) {
        segments.insert(segments.end(), more.begin(), more.end());
    };
    // Numbers start at 1. The patches after grid_patch_count are outlines, which secbor turns into
    // discs.
    for (std::int64_t number = 1; number <= tables.grid_patch_count; ++number) {
        const Patch patch = lipav(tables, number);
        if (!recbox(patch.box, window)) continue;
        const auto row_length = static_cast<std::size_t>(patch.row_length);
        add(seccel(pool.list(patch.first, row_length * patch.rows), row_length, level));
    }
    for (std::int64_t number = 1; number <= tables.curve_groups.size(); ++number) {
        const CurveGroup group = tables.curve_groups.at(number);
        if (!recbox(group.box, window)) continue;
        // A group lies in the pool as a count, that many points, the next count and so on, up to a
        // count of 0. Each read returns the position where the next one begins.
        for (auto count = pool.cpoint_get1(group.first); count.value != 0;) {
            const auto polyline = pool.cpoint_copy(count.next, count.value);
            add(seccrb(polyline.value, level));
            count = pool.cpoint_get1(polyline.next);
        }
    }
    return segments;
}

}  // namespace fravel::flatfin
