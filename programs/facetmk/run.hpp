#pragma once

namespace fravel::facetmk {

/// The whole program: from the work files of surfprep to the model of the part (docs/facetmk.md).
/// Returns the exit code.
[[nodiscard]] int run();

}  // namespace fravel::facetmk
