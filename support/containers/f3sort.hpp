// Ascending sorts in place. They are not stable, but the order in which they leave equal keys is
// fixed (`quicksort.hpp`).
#pragma once

#include <cstddef>
#include <span>

#include "foundation/space/vec.hpp"

namespace fravel::support {

/// Sorts points by the coordinate along axis 0, 1 or 2. Any other axis leaves them as they are.
void f3sort(std::span<Vec3> points, std::size_t axis);

/// Sorts points by the coordinate along axis 0 or 1. Any other axis leaves them as they are.
void f2sort(std::span<Vec2> points, std::size_t axis);

/// Sorts the keys and moves a companion with each.
void triind(std::span<float> keys, std::span<int> companions);

}  // namespace fravel::support
