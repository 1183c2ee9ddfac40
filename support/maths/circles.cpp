/*
 * Computes chords, centres, intersections and arcs of circles, mostly by splitting the figure into
 * right triangles whose missing side comes from `other_leg`. That helper turns a slightly negative
 * square into 0, so tangent cases yield coinciding points instead of NaN. The work is done in
 * double precision and narrowed when points are stored. In `ctrcer` and `intcer` the sign of a
 * radius selects a side.
 */
#include "support/maths/circles.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "support/maths/primitives.hpp"

namespace fravel::support {
namespace {

constexpr double full_turn = 2 * std::numbers::pi;

/// The other side of a right triangle; 0 when there is no such triangle.
double other_leg(double hypotenuse, double leg) {
    return std::sqrt(std::max(hypotenuse * hypotenuse - leg * leg, 0.0));
}

/// The angle of a chord that stays within `tolerance` of its arc.
double angular_step(double tolerance, double radius) {
    constexpr double finest = 1e-4;
    // A chord of angle t departs from its arc by r(1 - cos(t/2)), solved here for t. Radius 1 and
    // tolerance 0.5 give 120 degrees; a tolerance of the radius or more gives a half turn.
    const double step = 2 * std::acos(1 - std::min(tolerance / radius, 1.0));
    // The floor bounds the number of steps in `arcdec`. Written this way, the test also replaces a
    // NaN, which a negative tolerance produces.
    return step > finest ? step : finest;
}

}  // namespace

double lcorde(double radius, double depth) {
    // Radius 5 and depth 2 leave a leg of 3, so the half chord is 4 and the result 8.
    return radius > 0 ? 2 * other_leg(radius, radius - depth) : 0;
}

std::optional<std::array<Vec2, 2>> cerdro(Circle circle, AxisLine line, double value) {
    const auto [x, y] = circle.centre;
    const double aside = value - (line == AxisLine::vertical ? x : y);
    if (std::abs(aside) > std::abs(circle.radius)) return std::nullopt;

    const double half = other_leg(circle.radius, aside);
    // The point with the greater coordinate comes first; a tangent line gives the same point
    // twice.
    if (line == AxisLine::vertical) return std::array{Vec2(value, y + half), Vec2(value, y - half)};
    return std::array{Vec2(x + half, value), Vec2(x - half, value)};
}

std::optional<Vec2> ctrcer(Segment2 chord, double radius) {
    const double size = length(chord.direction());
    if (size == 0) return std::nullopt;
    // For a chord from (0, 0) to (6, 0), radius 5 puts the centre at (3, 4) and -5 at (3, -4). A
    // chord longer than the diameter gets its own midpoint.
    const double leftward = std::copysign(other_leg(radius, size / 2), radius);
    return Vec2(lerp(chord.from, chord.to, 0.5) + turned_left(chord.direction()) / size * leftward);
}

std::optional<std::array<Vec2, 2>> intcer(Circle a, Circle b) {
    constexpr double touching = 1e-5;
    const double apart = distance(a.centre, b.centre);
    const double radius_a = std::abs(a.radius);
    const double radius_b = std::abs(b.radius);
    // Rejects concentric circles, circles too far apart and one circle inside the other, with a
    // small allowance for circles that barely touch.
    if (apart == 0 || apart - (radius_a + radius_b) >= touching ||
        std::abs(radius_a - radius_b) - apart > touching) {
        return std::nullopt;
    }
    const Vec2d axis = (b.centre - a.centre) / apart;
    // Distance from the centre of `a` to the common chord: radii 5 and 5 with centres 6 apart give
    // 36 / 12 = 3, and a half chord of 4.
    const double ahead = (apart * apart + radius_a * radius_a - radius_b * radius_b) / (2 * apart);
    const Vec2d middle = a.centre + ahead * axis;
    // Only the sign of `a.radius` counts; a negative one swaps the two points.
    const Vec2d leftward = turned_left(axis) * std::copysign(other_leg(radius_a, ahead), a.radius);
    return std::array{Vec2(middle - leftward), Vec2(middle + leftward)};
}

std::optional<TangentArc> arcrac(Segment3 tangent, Vec3 target) {
    constexpr double negligible = 1e-7;
    constexpr double radius_margin = 0.5;
    constexpr int steps = 10;
    const double size = length(tangent.direction());
    const Vec3d normal = provec(tangent, {tangent.to, target});
    if (size <= negligible || length(normal) <= negligible) return std::nullopt;

    const Vec3d forward = tangent.direction() / size;
    const Vec3d inward = cross(normal / length(normal), forward);
    const double ahead = dot(target - tangent.from, forward);
    const double aside = dot(target - tangent.from, inward);
    if (aside <= negligible || ahead == 0) return std::nullopt;

    TangentArc arc;
    // The first term is the circle tangent at `tangent.from` that passes through the target: ahead
    // 4 and aside 2 give 20 / 4 = 5. With aside 4 it would give 4, so the margin takes over with
    // 4.5 and the arc no longer meets the target.
    arc.radius = std::max((ahead * ahead + aside * aside) / (2 * aside), ahead + radius_margin);
    // Counts down, so the points run from the target's end back to `tangent.from`.
    for (int i = steps; i >= 0; --i) {
        const double advance = ahead * i / steps;
        const double rise = arc.radius - other_leg(arc.radius, advance);
        arc.points.emplace_back(tangent.from + advance * forward + rise * inward);
    }
    return arc;
}

Polyline arcdec(double tolerance, Circle circle, Segment2 chord) {
    const Side side_of_centre = cotept(chord, circle.centre);
    if (side_of_centre == Side::neither || !(circle.radius > 0)) return {chord.from, chord.to};

    const double step = angular_step(tolerance, circle.radius);
    const int sense = static_cast<int>(side_of_centre);
    // The side alone will not do: the direction of a very short chord is mostly rounding.
    const double size = length(chord.direction());
    // Keeps points no farther from either end than the chord is long, and not on the centre's side
    // of it.
    const auto lies_between = [&](Vec2d point) {
        return distance(point, chord.from) <= size && distance(point, chord.to) <= size &&
               sense * airtri(chord.from, chord.to, point) <= 0;
    };
    Polyline arc;
    for (int i = 0; i * step <= full_turn; ++i) {
        const Vec2d ray{std::cos(i * step), sense * std::sin(i * step)};
        const Vec2d point = circle.centre + circle.radius * ray;
        if (lies_between(point)) arc.emplace_back(point);
    }
    // The scan starts on the x axis, which may lie in the middle of the arc.
    const auto from_start = [&](Vec2 point) { return distance_squared(chord.from, point); };
    // An arc from 340 to 20 degrees is found as 0, 10, 20, 340, 350; rotating to the point nearest
    // `chord.from` restores its order. An empty arc passes through unchanged.
    std::rotate(arc.begin(), std::ranges::min_element(arc, {}, from_start), arc.end());

    // The exact chord ends are added, since the sampled angles need not hit them.
    arc.insert(arc.begin(), chord.from);
    arc.push_back(chord.to);
    return arc;
}

}  // namespace fravel::support
