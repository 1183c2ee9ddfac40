#pragma once

#include "programs/holder/grids/grid.hpp"
#include "support/base/basesurf.hpp"

namespace fravel::holder {

/// Whether an entity belongs to the part: a machined surface that has faces.
[[nodiscard]] bool is_checked(const support::EntityRecord& entity);

/// Raises a pair of part grids to the checked surfaces of the base: along their
/// display polylines, the edges of their faces, and the sections of those by planes `slice_step`
/// apart in x and in y. Shows a progress bar, and returns the number of faces that hold a point.
///
/// A damaged base throws `platform::IoError`.
[[nodiscard]] int crepiece(support::SurfaceBase& base, Grid& part, double slice_step);

}  // namespace fravel::holder
