// How a surface behaves where a line of one parameter passes a breakpoint. The thresholds are
// millimetres.
#pragma once

#include "surface/evaluation/calpo.hpp"

namespace fravel::surfprep {

enum class Direction { u, v };

/// A way across a breakpoint.
struct Crossing {
    surface::CurrentSurface& surface;
    Direction direction;
    double breakpoint;
    double step_before;
    double step_after;
    double other = 0;  ///< The parameter that stays the same.

    /// The point that many steps after the breakpoint; before it for a negative number.
    [[nodiscard]] Vec3d point(int steps) const {
        const double t = breakpoint + steps * (steps < 0 ? step_before : step_after);
        return direction == Direction::u ? surface.calpo(t, other) : surface.calpo(other, t);
    }
};

/// How far two chords differ in direction: the sum of the differences of their unit vectors.
[[nodiscard]] double deviation(Vec3d first, Vec3d second);

/// Whether the last step and the last ten before the breakpoint differ in length or direction.
[[nodiscard]] bool tstreg(const Crossing& crossing);

/// Remembers the worst that it has met.
struct TangentTest {
    double span = 0;  ///< The largest size in space of the span before the breakpoint.
    double turn = 0;  ///< The largest `deviation`.

    /// Whether the surface turns, or all but stands still, at this or an earlier crossing.
    [[nodiscard]] bool tstcon(const Crossing& crossing);
};

enum class Continuity { smooth, uneven, broken };

/// Remembers the worst that it has met.
struct KnotTest {
    double span_before = 0;  ///< The largest sizes in space of the spans around the knot.
    double span_after = 0;
    double turn = 0;  ///< The largest `deviation`.
    double longest_step = 0;
    Continuity last_finding = Continuity::smooth;

    /// Whether one of the two steps is much shorter than the longest so far.
    [[nodiscard]] bool tstrap(const Crossing& crossing);

    /// How speed and direction carry over the knot; the last finding, when there is none.
    [[nodiscard]] Continuity tstnur(const Crossing& crossing);
};

}  // namespace fravel::surfprep
