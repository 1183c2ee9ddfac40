// Cutting a segment of a trimming polyline to a cell of the parameter plane.
#pragma once

#include <cmath>
#include <limits>
#include <optional>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"

namespace fravel::surface {

/// The range that accepts every crossing.
inline constexpr Interval anywhere{std::numeric_limits<float>::lowest(),
                                   std::numeric_limits<float>::max()};

/// The y at which a segment crosses the line at `x`, when exactly one end lies beyond the line and
/// the crossing lies in `range`. A segment whose extent in x is under the tolerance crosses at its
/// middle, wherever that is.
[[nodiscard]] inline std::optional<double> intsegx(Segment2 segment, double x, Interval range,
                                                   double tolerance) {
    const Vec2d from = segment.from;
    const Vec2d to = segment.to;
    if ((from.x > x) == (to.x > x)) return std::nullopt;
    if (std::abs(to.x - from.x) < tolerance) return (from.y + to.y) / 2;

    const double y = from.y + (x - from.x) * (to.y - from.y) / (to.x - from.x);
    if (!range.contains(y)) return std::nullopt;
    return y;
}

/// The part of a segment in a cell, borders included: its ends that lie inside, then its crossings
/// with the sides x.min, x.max, y.min and y.max, so a segment that enters comes out reversed. Of
/// more than two such points, those within the tolerance (as |dx| + |dy|) count as one; nothing
/// unless two are left.
[[nodiscard]] std::optional<Segment2> clip_to_cell(Segment2 segment, const Box2& cell,
                                                   double tolerance);

}  // namespace fravel::surface
