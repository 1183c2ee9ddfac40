/*
 * Fills the slicer's tables in two passes over one part reader, grids and curves before outlines.
 */
#include "programs/flatfin/slicer/inizon.hpp"

#include "platform/io/list_directed.hpp"
#include "programs/flatfin/slicer/lecgri.hpp"
#include "programs/flatfin/slicer/part_reader.hpp"

namespace fravel::flatfin {

SlicerTables inizon(const Box2& window, ToolShape tool, SlicerMode mode) {
    if (mode == SlicerMode::flat) platform::console_list("flat machining");
    SlicerTables tables;
    PartReader part;
    lecgri(tables, part, window, tool);
    // Must be taken between the passes: patches below this index come from grids, later ones from
    // outlines.
    tables.grid_patch_count = tables.patches.size();
    lecbor(tables, part, window, tool, mode);
    return tables;
}

}  // namespace fravel::flatfin
