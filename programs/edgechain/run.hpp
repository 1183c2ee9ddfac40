#pragma once

namespace fravel::edgechain {

/// The whole program: from the loose pieces of the current tool's limit curve to its chains, or
/// from a contour file to its points. Returns the exit code.
int run();

}  // namespace fravel::edgechain
