// Eureka ASCII files: B-spline surfaces with their limits and pole grids, or B-spline curves.
#pragma once

namespace fravel::cadconv {

/// Translates the surfaces or the curves of a Eureka file named on the console.
void eureka();

}  // namespace fravel::cadconv
