// Constructions with circles. Lengths are millimetres.
#pragma once

#include <array>
#include <optional>

#include "foundation/space/segment.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::support {

struct Circle {
    Vec2 centre;
    double radius = 0;
};

/// Width of the chord at `depth` below the rim of a circle; 0 when that is outside the circle.
[[nodiscard]] double lcorde(double radius, double depth);

/// A line along an axis: x = value, or y = value.
enum class AxisLine { vertical, horizontal };

/// The two points where a circle meets a line along an axis, the higher or the right one first.
[[nodiscard]] std::optional<std::array<Vec2, 2>> cerdro(Circle circle, AxisLine line, double value);

/// Centre of the circle through the ends of a chord: on its left for a positive radius, on its
/// right for a negative one, at its middle when the radius is too small.
[[nodiscard]] std::optional<Vec2> ctrcer(Segment2 chord, double radius);

/// The two points where circles meet: first the one on the right of the way from `a` to `b`, unless
/// the radius of `a` is negative. Nothing for concentric circles.
[[nodiscard]] std::optional<std::array<Vec2, 2>> intcer(Circle a, Circle b);

struct TangentArc {
    Polyline3 points;  ///< Eleven, from the far end back to the start.
    double radius = 0;
};

/// The arc that leaves the start of `tangent` along it and bends towards `target`. Its radius is at
/// least 0.5 more than its advance along the tangent, for which it may miss the target. Nothing
/// when the target lies on the tangent or abreast of its start.
[[nodiscard]] std::optional<TangentArc> arcrac(Segment3 tangent, Vec3 target);

/// The shorter arc between the ends of a chord of the circle, as a polyline within `tolerance` of
/// it. The points between the ends lie at fixed angles from the x axis; a diameter gets none.
[[nodiscard]] Polyline arcdec(double tolerance, Circle circle, Segment2 chord);

}  // namespace fravel::support
