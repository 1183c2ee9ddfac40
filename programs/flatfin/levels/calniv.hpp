// The first phase of the run: from the sweep results to the contours of each flat level.
#pragma once

namespace fravel::flatfin {

struct FlatLevels {
    int count = 0;  ///< Of the level files, numbered from 1, highest level first.
    float sweep_step = 0;
};

/// Writes a level file for every height at which both sweeps ran flat.
[[nodiscard]] FlatLevels calniv();

}  // namespace fravel::flatfin
