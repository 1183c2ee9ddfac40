#pragma once

namespace fravel::flatfin {

/// The whole program: from the sweep results of the work zone to the passes on its flat areas.
/// Returns the exit code.
int run();

}  // namespace fravel::flatfin
