// Several polylines in one list of points, as the result files and their trace take them.
#pragma once

#include <span>
#include <vector>

#include "foundation/space/segment.hpp"
#include "foundation/space/separator.hpp"
#include "foundation/space/vec.hpp"
#include "support/maths/point_lists.hpp"

namespace fravel::flatfin {

/// Polylines one after the other, kept apart by separators.
using PointList = std::vector<Vec2>;

/// Closed polylines.
using Loops = std::vector<Polyline>;

using support::agree;
using support::axis_distance;
using support::join_pieces;
using support::pen_up;
using support::segment_of;
using support::split_pieces;

/// The entries without those that agree within 0.0001 with the one kept before them.
[[nodiscard]] std::vector<Vec2> without_repeats(std::span<const Vec2> list);

/// The entries from the last to the first.
[[nodiscard]] std::vector<Vec2> reversed(std::span<const Vec2> list);

}  // namespace fravel::flatfin
