#include "support/maths/thinning.hpp"

#include <algorithm>
#include <numbers>
#include <optional>

#include "foundation/space/separator.hpp"
#include "support/maths/primitives.hpp"

namespace fravel::support {
namespace {

/// No two lines make a wider angle, so no wider tolerance thins more.
constexpr double right_angle = std::numbers::pi / 2;

/// One pass of thinning. Dropped turns add up, so that a gentle curve does not become a line.
std::vector<Vec3> without_slight_turns(double least_angle, std::span<const Vec3> list) {
    constexpr double most_drift = 0.005;
    std::vector<Vec3> kept;
    kept.reserve(list.size());
    double drift = 0;
    const auto last_can_go = [&](Vec3 next) {
        if (kept.size() < 2 || drift >= most_drift) return false;
        const Segment3 before{kept[kept.size() - 2], kept.back()};
        if (is_separator(before.from) || is_separator(before.to) || is_separator(next))
            return false;
        const std::optional<double> angle = angsgt(before, {before.to, next});
        drift += angle ? *angle / 2 : most_drift;
        return !angle || *angle < least_angle;
    };
    for (const Vec3 entry : list) {
        if (last_can_go(entry)) {
            kept.pop_back();
        } else {
            drift = 0;
        }
        kept.push_back(entry);
    }
    return kept;
}

std::vector<Vec3> thinned_for_reduction(std::span<const Vec3> list) {
    constexpr double angle_step = 0.005;
    constexpr std::size_t most_points = 4999;
    for (int steps = 1; (steps - 1) * angle_step <= right_angle; ++steps) {
        std::vector<Vec3> thinned = lisang(steps * angle_step, list);
        if (thinned.size() <= most_points) return thinned;
    }
    return without_slight_turns(angle_step, list);
}

bool chord_fits(std::span<const Vec3> stretch, double tolerance) {
    const Segment3 chord{stretch.front(), stretch.back()};
    if (is_separator(chord.from) || is_separator(chord.to)) return false;
    return std::all_of(stretch.begin() + 1, stretch.end() - 1, [&](Vec3 point) {
        const std::optional<Vec3> foot = prjsgt(point, chord);
        return foot && dist3d(point, *foot) <= tolerance;
    });
}

}  // namespace

std::vector<Vec3> lisang(double least_angle, std::span<const Vec3> list) {
    constexpr double finest_angle = 0.0001;
    constexpr std::size_t most_points = 9998;
    const double asked = least_angle > finest_angle ? least_angle : finest_angle;
    for (double angle = asked;; angle *= 2) {
        std::vector<Vec3> thinned = without_slight_turns(angle, list);
        if (thinned.size() <= most_points) return thinned;
        if (angle > right_angle) return without_slight_turns(asked, list);
    }
}

std::vector<Vec3> reduct(double tolerance, std::span<const Vec3> list) {
    constexpr double least_tolerance = 0.01F;
    std::vector<Vec3> points = thinned_for_reduction(list);
    if (points.size() < 3 || tolerance < least_tolerance) return points;

    std::vector<Vec3> kept{points.front()};
    std::size_t anchor = 0;
    for (std::size_t end = 2; end < points.size(); ++end) {
        if (chord_fits(std::span(points).subspan(anchor, end - anchor + 1), tolerance)) continue;
        anchor = end - 1;
        kept.push_back(points[anchor]);
    }
    kept.push_back(points.back());
    return kept;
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
