#pragma once

#include "programs/flatfin/contour/point_list.hpp"

namespace fravel::flatfin {

/// A pass loop with its outward corners rounded to `radius`, by shrinking it and growing it back;
/// it may come apart at a narrow neck. It stays as it is when the radius is below 1, when it is too
/// narrow for the radius, and when an offset fails.
[[nodiscard]] PointList rounded_corners(const Polyline& loop, float radius);

}  // namespace fravel::flatfin
