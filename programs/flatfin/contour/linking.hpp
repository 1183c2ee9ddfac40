// The second half of the offset of one contour: its clear points become loops.
#pragma once

#include <optional>
#include <span>

#include "programs/flatfin/contour/clearance.hpp"
#include "programs/flatfin/contour/point_list.hpp"

namespace fravel::flatfin {

/// Cuts the points into chains wherever the way to the next is blocked (by `chain_tolerance`), and
/// links the chains into closed loops. Nothing when a loop of some size cannot be closed.
[[nodiscard]] std::optional<Loops> link_into_loops(std::span<const Vec2> points,
                                                   Clearance& clearance, float offset,
                                                   double chain_tolerance);

}  // namespace fravel::flatfin
