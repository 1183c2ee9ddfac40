// The console progress bar.
#pragma once

#include <cstdint>

namespace fravel::foundation {

/// A bar of up to 30 stars, owned by the loop that it follows.
struct ProgressBar {
    int stars_shown = 0;
};

/// Shows `done` out of `total`. A `done` of 0 prints the scale and starts the bar; afterwards it
/// is redrawn only when a further star is due.
void gcompt_progress(ProgressBar& bar, std::int64_t total, std::int64_t done);

/// Returns the cursor to the start of the console line.
void gcompt_return();

/// Clears the console.
void gcompt_clear();

}  // namespace fravel::foundation
