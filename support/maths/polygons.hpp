// Questions about closed contours, each of which repeats its first point at its end. A list may
// hold several, with separators between them.
#pragma once

#include <optional>
#include <span>

#include "foundation/space/vec.hpp"

namespace fravel::support {

/// The side of a contour that `ptdans` asks about.
enum class Locus { inside, outside };

/// Whether a point lies inside closed contours (or outside them), by the vertical rays from it.
/// With fewer than three entries the answer is no.
[[nodiscard]] bool ptdans(Vec2 point, std::span<const Vec2> contours, Locus locus = Locus::inside);

/// Counter-clockwise when the inside lies to the left of the direction of travel.
enum class Orientation { counter_clockwise = 1, clockwise = -1 };

/// Orientation of a closed contour, by a vote of points a tenth of `step` (at most 1) to the left
/// of its segments. A tie is counter-clockwise; where no segment is long enough to vote, the sign
/// of the area decides. A step that is not positive counts as 0.2.
[[nodiscard]] Orientation senspl(std::span<const Vec2> contour, double step = 0);

struct InnerPoint {
    Vec2 point;
    double clearance = 0;  ///< Distance to the nearest contour.
};

/// A point well inside contours: the best of 73 on each of 20 rings about the middle of their box.
/// Nothing when none of those lies inside.
[[nodiscard]] std::optional<InnerPoint> ptintm(std::span<const Polyline> contours);

/// `ptintm` for one polygon, which is first simplified and closed. More than 5000 points stop the
/// program.
[[nodiscard]] std::optional<InnerPoint> ptintr(std::span<const Vec2> polygon);

}  // namespace fravel::support
