#pragma once

#include <optional>

#include "programs/flatfin/contour/point_list.hpp"

namespace fravel::flatfin {

/// What `unibou` makes of loops that do not cross at all, when the largest of them is a hole.
enum class UnionMode {
    hole_swallows = 0,  ///< Nothing, if the hole surrounds the first loop; else all loops stay.
    copy = 1,           ///< The loops stay as they are, even if they do cross.
    all_stay = 2,
    by_depth = 3,  ///< They are judged like loops that cross.
};

/// The boundary of what closed loops enclose together, counter-clockwise ones as material and
/// clockwise ones as holes. It fails when the boundary has a gap of more than 0.1. Only the last
/// loop can be open, when nothing is left to close it with.
[[nodiscard]] std::optional<Loops> unibou(Loops loops, UnionMode mode);

}  // namespace fravel::flatfin
