#pragma once

#include <optional>
#include <span>

#include "foundation/space/vec.hpp"

namespace fravel::flatfin {

/// An estimate of the least distance between two polylines, from the vertices of either to the
/// other, taken only around the cells of a coarse grid that both pass through; `no_distance` when
/// there is none. A last separator is ignored. Nothing for a polyline of more than 10000 points, or
/// with a coordinate beyond 90000.
[[nodiscard]] std::optional<float> distcon(std::span<const Vec2> a, std::span<const Vec2> b);

}  // namespace fravel::flatfin
