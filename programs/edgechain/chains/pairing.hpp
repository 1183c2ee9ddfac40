#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "foundation/space/segment.hpp"

namespace fravel::edgechain {

/// An end that touches no other.
struct OpenEnd {
    Vec2 point;
    std::size_t group = 0;  ///< Two ends of one group are never paired.
};

/// Pairs the two nearest ends, then the two nearest of the rest, and so on; of equally near pairs
/// the one that comes first in the list. Each segment runs from the earlier end to the later.
/// Nothing when an end is left over. Takes quadratic time.
[[nodiscard]] std::optional<std::vector<Segment2>> pair_nearest_first(
    std::span<const OpenEnd> ends);

}  // namespace fravel::edgechain
