// The slicer's second pass over the part: the outlines of baseusib.bas.
#pragma once

#include "programs/flatfin/slicer/part_reader.hpp"
#include "programs/flatfin/slicer/tables.hpp"

namespace fravel::flatfin {

enum class SlicerMode {
    plain = 0,  ///< Outlines keep their heights.
    flat = 1,   ///< A surface that is neither level nor an upright plane is a wall up to its top.
};

/// Adds the outline patches to the tables, and a tool for each allowance.
void lecbor(SlicerTables& tables, PartReader& part, const Box2& window, ToolShape tool,
            SlicerMode mode);

}  // namespace fravel::flatfin
