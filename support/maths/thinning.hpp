// Thinning of polylines. The lists may hold separators, which stay, as do the points beside them.
#pragma once

#include <span>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::support {

/// Drops the points where the line of travel turns by less than `least_angle` radians (0.0001 at
/// least), so also those where a polyline turns straight back. The angle is doubled until fewer
/// than 9999 points stay; if no angle achieves that, the one asked for is used.
[[nodiscard]] std::vector<Vec3> lisang(double least_angle, std::span<const Vec3> list);

/// `lisang` at the first multiple of 0.005 that leaves at most 4999 points (at 0.005 if none does);
/// then, for a tolerance of 0.01 or more, drops the points within it of a chord between points that
/// stay.
[[nodiscard]] std::vector<Vec3> reduct(double tolerance, std::span<const Vec3> list);

/// `reduct` in the plane.
[[nodiscard]] std::vector<Vec2> redctr(std::span<const Vec2> list, double tolerance = 0.2);

}  // namespace fravel::support
