// Lines of points, as every reader of the library takes them. What is missing, malformed or absurd
// throws the `IoError` that names the file and the line.
#pragma once

#include <vector>

#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"
#include "surface/shapes/curve.hpp"

namespace fravel::surface {

/// The point that the line read last gave, unless it is absurd.
[[nodiscard]] Vec3 plausible(const platform::TextReader& file, Vec3 point);

/// Reads a line x y z w.
[[nodiscard]] WeightedPole read_weighted_pole(platform::TextReader& file);

/// Reads `count` lines x y z: Bezier poles, or coefficients of a power basis, which may be large.
[[nodiscard]] std::vector<Vec3d> read_poles(platform::TextReader& file, EntityType type, int count);

}  // namespace fravel::surface
