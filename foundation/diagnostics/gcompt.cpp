/*
 * Draws a bar of stars over the same console line, with the last count kept in the caller's
 * `ProgressBar`.
 */
#include "foundation/diagnostics/gcompt.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/os/console.hpp"

namespace fravel::foundation {

void gcompt_progress(ProgressBar& bar, std::int64_t total, std::int64_t done) {
    constexpr std::int64_t full_bar = 30;
    // The division rounds down: 50 of 400 gives 3 stars. A total of 0 counts as 1.
    const std::int64_t due = std::abs(done * full_bar / std::max<std::int64_t>(total, 1));
    const int stars = static_cast<int>(std::min(due, full_bar));

    if (done == 0) platform::console_write("\r 10-20-30-40-50-60-70-80-90-100%\n\n");
    if (stars > bar.stars_shown) {
        platform::console_write("\r " + std::string(stars, '*') + "\r");
        if (stars == full_bar) platform::console_write("\n\n");
        platform::console_flush();
    }
    // Stored even when smaller, so a `done` of 0 readies the bar for another run.
    bar.stars_shown = stars;
}

void gcompt_return() {
    platform::console_write("\r");
    platform::console_flush();
}

void gcompt_clear() {
    platform::console_clear();
}

}  // namespace fravel::foundation
