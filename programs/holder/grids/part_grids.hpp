// The part as a pair of grids: its highest point in each cell.
#pragma once

#include <optional>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"
#include "programs/holder/grids/grid.hpp"

namespace fravel::holder {

/// The coarse grid, with its fine twin, over the part's box and still without the part. Nothing
/// when the box is empty or absurd.
[[nodiscard]] std::optional<Grid> create_part_grids(const Box2& box, float tolerance);

/// A box around every position that a cell of either grid of the pair takes.
[[nodiscard]] Box2 part_reach(const Grid& part);

/// Raises both grids of the pair at the ends of a segment and about every tolerance between them.
void rasterise_segment(Grid& part, Vec3d from, Vec3d to);

/// `rasterise_segment` for a stored segment.
inline void tracseg(Grid& part, Segment3 segment) {
    rasterise_segment(part, segment.from, segment.to);
}

}  // namespace fravel::holder
