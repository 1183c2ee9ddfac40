#pragma once

#include <span>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::edgechain {

/// Chains pieces of two points or more. The first free piece starts a chain, which goes on into the
/// free piece that touches its end (`Junctions`), turned round if need be, for as long as there is
/// one. A chain never grows backwards, so an open stretch may come back as several.
[[nodiscard]] std::vector<Polyline> tricrb(std::span<const Polyline> pieces);

}  // namespace fravel::edgechain
