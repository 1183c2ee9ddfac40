#pragma once

#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::cadconv {

/// The restriction curves of one surface, none of them empty, with those that run along a side of
/// their common box made straight and joined where they continue each other. These come last.
/// The tolerance of 0.0001 suits parameters up to about 1000.
[[nodiscard]] std::vector<Polyline> join_border_pieces(const std::vector<Polyline>& curves);

}  // namespace fravel::cadconv
