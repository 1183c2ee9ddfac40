#pragma once

#include <span>

#include "programs/flatfin/contour/holes.hpp"

namespace fravel::flatfin {

/// An island group as one closed contour.
struct BridgedRegion {
    Polyline contour;
    float hole_distance = no_distance;  ///< The least between a hole and what it was joined to.
};

/// Joins the holes to the outer contour, which comes first, the nearest hole next each time.
[[nodiscard]] BridgedRegion bridge_holes(std::span<const Polyline> contours);

}  // namespace fravel::flatfin
