// The upper envelope of segments and discs. In these points x is the abscissa u along a section's
// line, and y the ordinate w to the left of it.
#pragma once

#include <span>
#include <vector>

#include "foundation/space/segment.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::flatfin {

using LevelSegment = BasicSegment<Vec2d, Vec2d>;

struct Disc {
    Vec2d centre;
    double radius = 0;

    [[nodiscard]] double top() const { return centre.y + radius; }
};

/// What bounds the region that the tool's centre cannot enter.
struct Obstacles {
    std::vector<LevelSegment> segments;
    std::vector<Disc> discs;
};

/// The highest boundary below `high.y` at each abscissa from `low.x` to `high.x`, sampled finely
/// where it bends and then thinned. Where none lies above `low.y`, a point has that ordinate.
[[nodiscard]] std::vector<Vec2d> profil(Obstacles obstacles, Vec2d low, Vec2d high);

/// Drops the inner points of the stretches of a profile that are straight within 0.002.
[[nodiscard]] std::vector<Vec2d> redprof(std::span<const Vec2d> profile);

}  // namespace fravel::flatfin
