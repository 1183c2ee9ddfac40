// How near to the outlines of the part the tool's axis can come at a level.
#pragma once

#include <vector>

#include "programs/flatfin/slicer/geometry.hpp"
#include "programs/flatfin/slicer/profil.hpp"
#include "programs/flatfin/slicer/tables.hpp"

namespace fravel::flatfin {

/// The step at which an outline is sampled for a tool, so that its discs leave scallops of about
/// 0.002.
[[nodiscard]] double pasout(ToolShape tool);

/// Where a section seeks its profile: from `low` to `high` in the frame of its line.
struct SectionBand {
    Matrix3d rotation;  ///< Into the frame of the line.
    Vec2d low;
    Vec2d high;
};

/// Around each sample point of the outlines near the window, the disc that the axis cannot enter
/// when the centre of the tool's corner circle is at the level; in their order along the outlines,
/// and only those whose rim may pass through the band, the others being of no use to `profil`.
/// Tens of metres of outline within the tool's reach stop the run.
[[nodiscard]] std::vector<Disc> secbor(const SlicerTables& tables, const Box2& window,
                                       const SectionBand& band, double level);

}  // namespace fravel::flatfin
