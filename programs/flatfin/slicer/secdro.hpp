#pragma once

#include "foundation/space/segment.hpp"
#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/slicer/tables.hpp"

namespace fravel::flatfin {

/// Along a short line, the boundary of the region that the tool's centre cannot enter at a level:
/// the leftmost one from 2 to the right of the line to 1 to its left. Separators stand where there
/// is none. A line without length has no section.
[[nodiscard]] PointList secdro(const SlicerTables& tables, Segment2 line, float level);

}  // namespace fravel::flatfin
