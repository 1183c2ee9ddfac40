#pragma once

#include <optional>
#include <span>

#include "programs/flatfin/contour/point_list.hpp"

namespace fravel::flatfin {

/// The loops that lie `offset` to the left of one closed contour: none when it is used up. It fails
/// for an offset below 0.01, and when a loop cannot be closed even up to 0.05 farther off.
[[nodiscard]] std::optional<Loops> decbou(std::span<const Vec2> contour, float offset);

}  // namespace fravel::flatfin
