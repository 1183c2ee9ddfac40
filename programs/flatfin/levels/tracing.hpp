// Follows the boundaries of one level through the ends of its runs.
#pragma once

#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::flatfin {

/// The ends of one level's runs: the start of a run, then its end, in the order of the sweep.
struct RunEnds {
    std::vector<Vec2> x_sweep;
    std::vector<Vec2> y_sweep;

    [[nodiscard]] bool miss_a_sweep() const { return x_sweep.empty() || y_sweep.empty(); }
};

/// A stretch of boundary without a sharp turn.
struct Section {
    Polyline points;
    bool forwards = true;  ///< Whether a polyline that begins with it enters at its first point.

    friend bool operator==(const Section&, const Section&) = default;
};

/// Links run ends from sweep line to sweep line, with the ends of the other sweep that lie between
/// them, into sections of two points or more. The lines of each sweep must ascend.
[[nodiscard]] std::vector<Section> trace_sections(const RunEnds& ends, float sweep_step);

}  // namespace fravel::flatfin
