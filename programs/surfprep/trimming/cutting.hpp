// Cutting a trimmed region into the cells between its surface's breakpoints (docs/surfprep.md).
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"
#include "surface/evaluation/calpo.hpp"

namespace fravel::surfprep {

/// What one cell holds of the region.
struct CellPiece {
    surface::ParameterBox cell;
    surface::ParameterBox extent;         ///< Of the region in the cell.
    surface::ParameterBox padded_extent;  ///< With a thin margin, as far as the cell has room.

    /// Closed polylines, a `separator` after each; empty when the whole cell lies inside.
    Polyline trim;
};

/// Hands every cell that holds some of the region to `write`, column after column. The contour is
/// in (u, v), closed by `fercon`, and encloses the region by the even-odd rule; the lists ascend.
/// Where a piece's polylines follow the cell's border they keep to the chord tolerance.
void coupcel(std::span<const Vec3> contour, const surface::BreakpointLists& lines,
             surface::CurrentSurface& surface, double chord_tolerance,
             const std::function<void(CellPiece)>& write);

/// The part of a segment that lies in a cell.
[[nodiscard]] std::optional<Segment2> clipcel(Segment2 segment, const Box2& cell, double tolerance);

}  // namespace fravel::surfprep
