// The edges from which the pieces of a trimmed region are put together.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "foundation/space/segment.hpp"
#include "surface/store/patchwork.hpp"

namespace fravel::surfprep {

/// A narrower column or row of cells gives no pieces.
inline constexpr double narrowest_cell = 0.00001;

struct TrimSegmentList {
    /// The segments of the contour; then the stretches of the u lines and of the v lines that lie
    /// inside it, each along one cell.
    std::vector<Segment2> segments;
    std::size_t contour_count = 0;

    /// How far the contour's points were moved off the lines, in u and in v.
    Vec2d clearance;
};

/// The segments of a closed contour, moved clear of the lines, and what it encloses of the lines.
[[nodiscard]] TrimSegmentList segcel(std::span<const Vec3> contour,
                                     const surface::BreakpointLists& lines);

/// The indices from `first` up to `end`.
struct IndexRange {
    std::size_t first = 0;
    std::size_t end = 0;
};

/// The cells between ascending lines that the values from `a` to `b` reach or touch.
[[nodiscard]] IndexRange cells_touched(std::span<const float> lines, float a, float b);

}  // namespace fravel::surfprep
