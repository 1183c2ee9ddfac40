// The borders of a trimmed piece in space.
#pragma once

#include <span>

#include "programs/facetmk/pass.hpp"
#include "programs/facetmk/trimming/segtrm.hpp"
#include "surface/geometry/polylines.hpp"

namespace fravel::facetmk {

/// The limits on the surface, with a separator before and after them.
[[nodiscard]] surface::ContourPoints bord3d(surface::CurrentSurface& surface,
                                            std::span<const Vec2> limits);

/// The stretches of the grid lines inside the limits, each followed by a separator.
[[nodiscard]] surface::ContourPoints inner_lines(const Pass& pass, const CellEdges& edges);

}  // namespace fravel::facetmk
