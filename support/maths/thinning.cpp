/*
 * Thins polylines first by slight turns and then by closeness to chords. The plane version lifts
 * its points to height 0 and goes through the spatial one, which tries growing angles until few
 * enough points stay. Each try starts again from the full list, so the tries do not add up.
 */
#include "support/maths/thinning.hpp"

#include <numbers>
#include <optional>

#include "foundation/space/separator.hpp"
#include "support/maths/primitives.hpp"

namespace fravel::support {
namespace {

/// No two lines make a wider angle, so no wider tolerance thins more.
constexpr double right_angle = std::numbers::pi / 2;

/// One pass of thinning. A repeated point goes too, and uses up all the drift.
std::vector<Vec3> without_slight_turns(double least_angle, std::span<const Vec3> list) {
    return thinned_by_turns(
        list, [&](Vec3 before, Vec3 point, Vec3 after) -> std::optional<double> {
            const std::optional<double> angle = angsgt({before, point}, {point, after});
            if (angle && *angle >= least_angle) return std::nullopt;
            // A repeated point has no angle and counts as pi/2; half of that, 0.785, is far beyond
            // the 0.005 of drift allowed, so the next turn is kept.
            return angle.value_or(right_angle);
        });
}

std::vector<Vec3> thinned_for_reduction(std::span<const Vec3> list) {
    constexpr double angle_step = 0.005;
    constexpr std::size_t most_points = 4999;
    // Ends after 315 steps: 314 times 0.005 is 1.57, still under pi/2, so 1.575 is the last angle
    // tried.
    for (int steps = 1; (steps - 1) * angle_step <= right_angle; ++steps) {
        std::vector<Vec3> thinned = lisang(steps * angle_step, list);
        if (thinned.size() <= most_points) return thinned;
    }
    return without_slight_turns(angle_step, list);
}

}  // namespace

std::vector<Vec3> lisang(double least_angle, std::span<const Vec3> list) {
    constexpr double finest_angle = 0.0001;
    constexpr std::size_t most_points = 9998;
    const double asked = least_angle > finest_angle ? least_angle : finest_angle;
    for (double angle = asked;; angle *= 2) {
        std::vector<Vec3> thinned = without_slight_turns(angle, list);
        if (thinned.size() <= most_points) return thinned;
        // Asked for 0.5, the loop tries 0.5, 1 and 2, then falls back to 0.5, however many points
        // that leaves.
        if (angle > right_angle) return without_slight_turns(asked, list);
    }
}

std::vector<Vec3> reduct(double tolerance, std::span<const Vec3> list) {
    // As a double this float is slightly under 0.01, so a tolerance of 0.01 passes whether it
    // began as a float or a double.
    constexpr double least_tolerance = 0.01F;
    std::vector<Vec3> points = thinned_for_reduction(list);
    if (points.size() < 3 || tolerance < least_tolerance) return points;

    return thinned_by_chords<Vec3>(points, [&](Vec3 point, Vec3 from, Vec3 to) {
        const std::optional<Vec3> foot = prjsgt(point, {from, to});
        // A point whose foot misses the chord counts as far and ends the stretch.
        return foot && dist3d(point, *foot) <= tolerance;
    });
}

std::vector<Vec2> redctr(std::span<const Vec2> list, double tolerance) {
    std::vector<Vec3> raised;
    raised.reserve(list.size());
    for (const Vec2 entry : list) raised.push_back(in_space(entry));

    std::vector<Vec2> reduced;
    for (const Vec3 entry : reduct(tolerance, raised)) reduced.push_back(entry.xy());
    return reduced;
}

}  // namespace fravel::support
