#pragma once

#include <optional>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::edgechain {

/// Closes the gaps between pieces of two points or more. Ends that touch (`Junctions`) are snapped
/// together; while the number of the other, open ends is odd, the shortest piece is removed of
/// those that lie within 1, along the curve, of an open end or a fork; then straight pieces are
/// appended that join the open ends, the nearest first, however far apart.
///
/// Nothing when a piece of length 1 or more would have to go, or when of four or more open ends the
/// last two are those of one straight piece.
[[nodiscard]] std::optional<std::vector<Polyline>> fermcrb(std::vector<Polyline> pieces);

}  // namespace fravel::edgechain
