#pragma once

#include <cstddef>
#include <vector>

#include "foundation/space/vec.hpp"
#include "programs/flatfin/levels/tracing.hpp"

namespace fravel::flatfin {

/// How the sections are thinned before they are joined.
struct Simplification {
    double tolerance = 0.01;  ///< Of the first, short-sighted pass.
    std::size_t span = 500;   ///< Points that the second pass may bridge; 0 turns both off.
};

/// Chains the run ends of one level into the polylines of its boundaries. A closed one repeats its
/// first point. More than 60000 ends of one sweep stop the program.
[[nodiscard]] std::vector<Polyline> calchain(const RunEnds& ends, float sweep_step,
                                             Simplification simplification = {});

}  // namespace fravel::flatfin
