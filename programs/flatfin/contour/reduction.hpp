// Thinning of polylines. The lists may hold separators, which stay.
#pragma once

#include <span>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::flatfin {

/// Drops the points where a polyline turns by less than `least_angle` radians and strays by no
/// more than 0.01.
[[nodiscard]] std::vector<Vec2> filang(std::span<const Vec2> list, double least_angle);

/// Drops the points that lie within `tolerance` of a chord between points that stay. Below a
/// tolerance of 0.01 only `filang` thins.
[[nodiscard]] std::vector<Vec2> redpts(std::span<const Vec2> list, double tolerance);

}  // namespace fravel::flatfin
