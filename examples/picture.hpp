#pragma once

#include <string>

namespace fravel::example {

/// An SVG picture of facetmk's model, edgechain's limit and the passes as holder has split them.
[[nodiscard]] std::string picture();

}  // namespace fravel::example
