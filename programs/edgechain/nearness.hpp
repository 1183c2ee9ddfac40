#pragma once

#include <cmath>

#include "foundation/space/vec.hpp"

namespace fravel::edgechain {

/// Whether the points differ by less than the tolerance in each coordinate.
[[nodiscard]] inline bool agree_within(double tolerance, Vec3d a, Vec3d b) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance &&
           std::abs(a.z - b.z) < tolerance;
}

/// The distance along x plus that along y.
[[nodiscard]] inline double block_distance(Vec2d a, Vec2d b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

}  // namespace fravel::edgechain
