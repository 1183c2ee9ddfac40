#pragma once

#include <span>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::flatfin {

/// One connected flat area: an outer contour, counter-clockwise, and the holes directly inside it,
/// clockwise. All are closed.
struct IslandGroup {
    Polyline outer;
    std::vector<Polyline> holes;
};

/// Nests the closed polylines of a level into island groups. Scraps are ignored and areas narrower
/// than 1.5 sweep steps dropped; a longer open polyline is reported and leaves the level empty.
[[nodiscard]] std::vector<IslandGroup> fercont(std::span<const Polyline> polylines,
                                               float sweep_step);

}  // namespace fravel::flatfin
