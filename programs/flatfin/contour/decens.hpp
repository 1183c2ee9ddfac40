// The offset of a set of closed contours. docs/offset.md explains the method.
#pragma once

#include <span>

#include "programs/flatfin/contour/point_list.hpp"

namespace fravel::flatfin {

enum class OffsetError {
    none = 0,
    open_contour = 2,    ///< Its ends are more than 0.2 apart.
    broken_union = 4,    ///< `unibou` failed.
    failed_offset = -1,  ///< `decbou` failed.
};

/// There are no loops after an error, nor when the offset uses the region up.
struct Offset {
    Loops loops;
    OffsetError error = OffsetError::none;

    [[nodiscard]] bool failed() const { return error != OffsetError::none; }
};

/// Moves closed contours to the left of their direction, so that counter-clockwise ones shrink and
/// clockwise holes grow, and gives the clean, smoothed loops of what remains. A contour of three
/// points or fewer is ignored.
[[nodiscard]] Offset decens(std::span<const Polyline> contours, float offset);

}  // namespace fravel::flatfin
