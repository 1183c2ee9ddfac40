#pragma once

#include <optional>

#include "programs/flatfin/contour/point_list.hpp"

namespace fravel::flatfin {

/// The material inside the loops of one pass that a tool of `radius` leaves when it follows them
/// and then those of the next, `step` farther in. Nothing when an offset or their union fails.
[[nodiscard]] std::optional<Loops> rest_between(const Loops& outer_pass, const Loops& inner_pass,
                                                float step, float radius);

}  // namespace fravel::flatfin
