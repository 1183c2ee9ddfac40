// The slicer's first pass over the part: the machining grids and curves of baseusis.bas.
#pragma once

#include "programs/flatfin/slicer/part_reader.hpp"
#include "programs/flatfin/slicer/tables.hpp"

namespace fravel::flatfin {

/// The tool-centre point of a tool that touches a surface from above at a point with that normal,
/// all in the calculation frame. On an upright wall it is the point itself.
[[nodiscard]] Vec3 poscen(Vec3 point, Vec3d normal, ToolShape tool);

/// Adds the grid patches and the curve groups to the tables.
void lecgri(SlicerTables& tables, PartReader& part, const Box2& window, ToolShape tool);

}  // namespace fravel::flatfin
