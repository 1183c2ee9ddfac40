// Where a ruled surface is cut into pieces.
#pragma once

#include <span>
#include <vector>

#include "surface/shapes/ruled.hpp"

namespace fravel::surfprep {

/// The parameters of a generatrix's ends, of its corners and changes of pace, and of a point about
/// every 50 millimetres or 20 points between them.
[[nodiscard]] std::vector<float> brkgen(std::span<const surface::GeneratrixPoint> points);

/// The first list, with the inner values of the second that fall between its own.
[[nodiscard]] std::vector<float> fusbk(std::span<const float> first, std::span<const float> second);

/// The cross product.
[[nodiscard]] constexpr Vec3d pvect(Vec3d a, Vec3d b) {
    return cross(a, b);
}

}  // namespace fravel::surfprep
