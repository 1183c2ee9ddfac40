// How near to the outlines of the part the tool's axis can come at a level.
#pragma once

#include <vector>

#include "programs/flatfin/slicer/profil.hpp"
#include "programs/flatfin/slicer/tables.hpp"

namespace fravel::flatfin {

/// The step at which an outline is sampled for a tool, so that its discs leave scallops of about
/// 0.002.
[[nodiscard]] double pasout(ToolShape tool);

/// Around each sample point of the outlines near the window, the disc that the axis cannot enter
/// when the centre of the tool's corner circle is at the level.
[[nodiscard]] std::vector<Disc> secbor(const SlicerTables& tables, const Box2& window,
                                       double level);

}  // namespace fravel::flatfin
