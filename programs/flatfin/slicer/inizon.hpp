#pragma once

#include "foundation/space/box.hpp"
#include "programs/flatfin/slicer/gbtool.hpp"
#include "programs/flatfin/slicer/lecbor.hpp"
#include "programs/flatfin/slicer/tables.hpp"

namespace fravel::flatfin {

/// Loads the machined surfaces of the surface base that the tool can touch from within a window of
/// the calculation frame. A base or side file that is missing or damaged is a fatal error.
[[nodiscard]] SlicerTables inizon(const Box2& window, ToolShape tool, SlicerMode mode);

}  // namespace fravel::flatfin
