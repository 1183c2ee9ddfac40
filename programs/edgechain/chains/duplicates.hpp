#pragma once

#include <span>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::edgechain {

/// The pieces seen from above, without those that a later one repeats in either direction: as many
/// points, the ends within 0.2 and the middle point within 0.04 in each of x, y and z.
[[nodiscard]] std::vector<Polyline> distinct_plan_views(std::span<const Polyline3> pieces);

}  // namespace fravel::edgechain
