// The sweep results x.res and y.res: where the tool ran flat, on lines of constant x and y.
#pragma once

#include <cstddef>
#include <vector>

#include "programs/flatfin/levels/tracing.hpp"

namespace fravel::flatfin {

/// The runs whose heights lie within 0.02 of the first of them.
struct SweptLevel {
    float height = 0;
    RunEnds ends;
};

struct Sweeps {
    float step = 0;  ///< Between the lines of x.res; 0 when no two lie 0.01 to 1.2 apart.
    std::size_t end_count = 0;
    std::vector<SweptLevel> levels;  ///< Highest first.
};

/// Reads both files of the work zone. One that is missing or malformed is a fatal error.
[[nodiscard]] Sweeps read_sweeps();

}  // namespace fravel::flatfin
