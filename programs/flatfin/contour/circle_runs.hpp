// The search for the stretches of a polyline that lie on one circle.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::flatfin {

struct Circle {
    Vec2 centre;
    float radius = 0;
};

/// The vertices `first` to `last`, which lie on a circle together with the steps between them.
struct CircleRun {
    Circle circle;
    std::size_t first = 0;
    std::size_t last = 0;

    [[nodiscard]] std::size_t steps() const { return last - first; }
};

/// For the circle through each three successive points, in their order: the first long run on it
/// within the same bend of the polyline, or else the run with which the bend ends, if any.
[[nodiscard]] std::vector<CircleRun> circle_runs(std::span<const Vec2> polyline, double tolerance,
                                                 double largest_radius);

}  // namespace fravel::flatfin
