// Circular arcs as points.
#pragma once

#include "programs/flatfin/contour/polygon.hpp"

namespace fravel::flatfin {

/// The ends need only lie near the circle.
struct Arc {
    Vec2 centre;
    float radius = 0;
    Vec2 start;
    Vec2 end;
};

/// `ptsarc` gives no points for a smaller radius.
inline constexpr float least_arc_radius = 0.2F;

/// The chord that cuts an arc of height `sagitta` off a circle; 0 when the radius is too small.
[[nodiscard]] float cordarc(double radius, double sagitta);

/// The angle between points of a circle whose chords stay within `tolerance` of it, at least 0.01.
[[nodiscard]] double arc_step(double radius, double tolerance);

/// Points of the circle, `step` radians apart, from the start towards the end, which is left out.
/// The count starts anew where the arc passes the direction +x.
[[nodiscard]] Polyline sample_arc(const Arc& arc, Orientation turn, double step);

/// The points of an arc, the shorter way round, with its end as the last. None when the radius is
/// too small, or the ends are in line with the centre.
[[nodiscard]] Polyline ptsarc(const Arc& arc, double tolerance);

}  // namespace fravel::flatfin
