// surfprep registers the surfaces and limit curves of a work zone, and converts the surfaces into
// the work files of facetmk (docs/surfprep.md).
#pragma once

namespace fravel::surfprep {

/// The whole run; returns the exit code.
int run();

}  // namespace fravel::surfprep
