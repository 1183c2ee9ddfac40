#pragma once

#include <string_view>

#include "surface/geometry/polylines.hpp"

namespace fravel::edgechain {

/// Samples a curve file, with a separator after each curve, in the axes of the toolpath: these
/// become the calculation frame. A file that does not open gives no points; without an axis-system
/// file the coordinates stay as they are, and one that cannot be read is fatal.
[[nodiscard]] surface::ContourPoints licrbpt(int toolpath, std::string_view curve_file);

}  // namespace fravel::edgechain
