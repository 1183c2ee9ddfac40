// Several polylines in one list of points, as the result files and their trace take them.
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "foundation/space/segment.hpp"
#include "foundation/space/separator.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::flatfin {

/// Polylines one after the other, kept apart by separators.
using PointList = std::vector<Vec2>;

/// Closed polylines.
using Loops = std::vector<Polyline>;

/// The separator of a point list.
inline constexpr Vec2 pen_up{separator, separator};

/// Whether two points differ by less than `tolerance` both in x and in y.
[[nodiscard]] inline bool agree(Vec2d a, Vec2d b, double tolerance) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}

/// The segment that starts at point `number`.
[[nodiscard]] inline Segment2 segment_of(std::span<const Vec2> points, std::size_t number) {
    return {points[number], points[number + 1]};
}

/// The length of a step, counted along the axes.
[[nodiscard]] inline double axis_distance(Vec2d a, Vec2d b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

/// The polylines of a list. None is empty, and the last needs no separator after it.
[[nodiscard]] std::vector<Polyline> split_pieces(std::span<const Vec2> list);

/// The polylines in one list, each followed by a separator.
[[nodiscard]] PointList join_pieces(std::span<const Polyline> pieces);

/// The entries without those that agree within 0.0001 with the one kept before them.
[[nodiscard]] std::vector<Vec2> without_repeats(std::span<const Vec2> list);

/// The entries from the last to the first.
[[nodiscard]] std::vector<Vec2> reversed(std::span<const Vec2> list);

}  // namespace fravel::flatfin
