#pragma once

#include <span>

#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/slicer/tables.hpp"

namespace fravel::flatfin {

/// The contours of an island group with their convex corners put back: the sweeps stop short of a
/// corner and cut it off with a short segment, along which the part is sectioned at `height`. The
/// separator that closes the group is left out.
[[nodiscard]] PointList calcoin(const SlicerTables& part, std::span<const Vec2> group, float height,
                                float sweep_step);

}  // namespace fravel::flatfin
