// The slicer's second pass over the part: the outlines of baseusib.bas.
#pragma once

#include "programs/flatfin/slicer/inizon.hpp"
#include "programs/flatfin/slicer/part_reader.hpp"
#include "programs/flatfin/slicer/tables.hpp"

namespace fravel::flatfin {

/// Adds the outline patches to the tables, and a tool for each allowance.
void lecbor(SlicerTables& tables, PartReader& part, const Box2& window, ToolShape tool,
            SlicerMode mode);

}  // namespace fravel::flatfin
