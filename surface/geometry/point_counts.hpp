// How many points, evenly spaced in its parameter, a curve needs to keep to a chord tolerance. Both
// estimates look at three or more samples that are evenly spaced in the same way.
#pragma once

#include <span>

#include "foundation/space/vec.hpp"

namespace fravel::surface {

struct PointCount {
    int count = 0;
    double length = 0;  ///< Of the samples' polyline; 0.01 for a mere loop that needs two points.
};

/// The count for a curve in space: at least 2, at most a million.
[[nodiscard]] PointCount nbptcr(std::span<const Vec3> samples, double tolerance);

/// The count for a curve in (u, v), once the v of every sample but the last is multiplied by
/// `v_aspect` and the whole is stretched to the curve's `length` in space; 0 for a very short one.
[[nodiscard]] int nbptuv(std::span<const Vec2> samples, double length, double v_aspect,
                         double tolerance);

}  // namespace fravel::surface
