#include "programs/flatfin/contour/reduction.hpp"

#include <algorithm>
#include <numbers>
#include <optional>

#include "programs/flatfin/contour/primitives.hpp"
#include "support/maths/thinning.hpp"

namespace fravel::flatfin {
namespace {

/// The angle between the lines of two steps, if it is below the one whose sine is `least_sine`.
std::optional<double> slight_turn(Vec2d in, Vec2d out, double least_sine) {
    const double lengths_squared = dot(in, in) * dot(out, out);
    if (lengths_squared < negligible * negligible) return no_angle;
    const double area = cross(in, out);
    if (area * area >= least_sine * least_sine * lengths_squared) return std::nullopt;
    return std::asin(std::abs(area) / std::sqrt(lengths_squared));
}

}  // namespace

std::vector<Vec2> filang(std::span<const Vec2> list, double least_angle) {
    constexpr double widest_stray = 0.01;
    const double least_sine = std::sin(std::clamp(least_angle, 0.0001, std::numbers::pi / 2));
    return support::thinned_by_turns(list, [&](Vec2 before, Vec2 point, Vec2 after) {
        const std::optional<double> turn = slight_turn(point - before, after - point, least_sine);
        // The angle alone would also let a reversal go, and a slight bend between long walls.
        const bool can_go = turn && Segment2{before, after}.distance_to(point) <= widest_stray;
        return can_go ? turn : std::nullopt;
    });
}

std::vector<Vec2> redpts(std::span<const Vec2> list, double tolerance) {
    constexpr double least_angle = 0.005;
    constexpr double least_tolerance = 0.01F;
    std::vector<Vec2> points = filang(list, least_angle);
    if (points.size() <= 2 || tolerance < least_tolerance) return points;

    return support::thinned_by_chords<Vec2>(points, [&](Vec2 point, Vec2 from, Vec2 to) {
        return lies_beside(point, {from, to}, tolerance);
    });
}

}  // namespace fravel::flatfin
