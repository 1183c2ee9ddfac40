/*
 * Turns circular arcs into points and relates chords to their height. ptsarc rejects arcs it
 * cannot handle, picks the direction from the sign of provec, takes the step from arc_step and
 * lets sample_arc place the points.
 */
#include "programs/flatfin/contour/arc.hpp"

#include <algorithm>
#include <cmath>

#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {

float cordarc(double radius, double sagitta) {
    if (sagitta > radius) return 0;
    // Radius 5 and sagitta 1 give 2 * sqrt(1 * 9) = 6.
    return static_cast<float>(2 * std::sqrt(sagitta * (2 * radius - sagitta)));
}

double arc_step(double radius, double tolerance) {
    constexpr double least_step = 0.01;
    // A chord over an angle s strays radius * (1 - cos(s / 2)) from the circle; radius 1 and
    // tolerance 0.5 give about 2.09. The tolerance must not exceed twice the radius, or acos has
    // no value.
    return std::max(2 * std::acos(1 - tolerance / radius), least_step);
}

Polyline sample_arc(const Arc& arc, Orientation turn, double step) {
    constexpr double full_turn = 6.28319;
    const double signed_step = static_cast<int>(turn) * step;
    Polyline points;
    const auto run = [&](double from, double to) {
        // Both signs cancel when the arc runs clockwise. From 0 to 1 by 0.3, 1.3 / 0.3 is cut to 4
        // points: 0, 0.3, 0.6 and 0.9.
        const auto count = static_cast<int>((to - from + signed_step) / signed_step);
        for (int i = 0; i < count; ++i) {
            const double angle = from + i * signed_step;
            points.push_back(
                Vec2(arc.centre + arc.radius * Vec2d(std::cos(angle), std::sin(angle))));
        }
    };

    const double start = angpol(arc.start, arc.centre);
    const double end = angpol(arc.end, arc.centre);
    if (turn == Orientation::counter_clockwise ? start < end + negligible : end < start) {
        run(start, end);
    } else if (turn == Orientation::counter_clockwise) {
        // From 6 to 0.5 the arc runs up to the full turn and then on from 0.
        run(start, full_turn);
        run(0, end);
    } else {
        run(start, 0);
        run(full_turn, end);
    }
    return points;
}

Polyline ptsarc(const Arc& arc, double tolerance) {
    constexpr double least_opening = 0.0002;
    if (arc.radius < least_arc_radius || arc.radius < tolerance) return {};
    const float turning = provec(arc.centre, arc.start, arc.end);
    if (std::abs(turning) < negligible) return {};
    if (angvec({arc.start, arc.centre}, {arc.centre, arc.end}) < least_opening) return {};

    const Orientation turn = turning > 0 ? Orientation::counter_clockwise : Orientation::clockwise;
    Polyline points = sample_arc(arc, turn, arc_step(arc.radius, tolerance));
    // The given end is used as it is, even if it lies slightly off the circle.
    points.push_back(arc.end);
    return points;
}

}  // namespace fravel::flatfin
