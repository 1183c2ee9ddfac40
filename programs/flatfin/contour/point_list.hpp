// Several polylines in one list of points, as the result files and their trace take them.
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "foundation/space/separator.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::flatfin {

/// Polylines one after the other, kept apart by separators.
using PointList = std::vector<Vec2>;

/// The separator of a point list.
inline constexpr Vec2 pen_up{separator, separator};

/// Whether two points differ by less than `tolerance` both in x and in y.
[[nodiscard]] inline bool agree(Vec2d a, Vec2d b, double tolerance) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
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
