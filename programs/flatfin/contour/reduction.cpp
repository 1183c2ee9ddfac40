#include "programs/flatfin/contour/reduction.hpp"

#include <algorithm>
#include <numbers>
#include <optional>

#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"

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

/// The angle alone would also let a reversal go, and a slight bend between long walls.
bool stays_on_the_way(Vec2 before, Vec2 point, Vec2 after) {
    constexpr double widest_stray = 0.01;
    return !is_separator(before) && !is_separator(point) && !is_separator(after) &&
           Segment2{before, after}.distance_to(point) <= widest_stray;
}

bool chord_fits(std::span<const Vec2> stretch, double tolerance) {
    const Segment2 chord{stretch.front(), stretch.back()};
    if (is_separator(chord.from) || is_separator(chord.to)) return false;
    return std::all_of(stretch.begin() + 1, stretch.end() - 1,
                       [&](Vec2 point) { return lies_beside(point, chord, tolerance); });
}

}  // namespace

std::vector<Vec2> filang(std::span<const Vec2> list, double least_angle) {
    constexpr double most_drift = 0.005;
    const double least_sine = std::sin(std::clamp(least_angle, 0.0001, std::numbers::pi / 2));
    std::vector<Vec2> kept;
    kept.reserve(list.size());
    double drift = 0;
    const auto last_can_go = [&](Vec2 next) {
        if (kept.size() < 2 || drift >= most_drift) return false;
        const Segment2 before = segment_of(kept, kept.size() - 2);
        const auto angle = slight_turn(before.direction(), next - before.to, least_sine);
        if (!angle || !stays_on_the_way(before.from, before.to, next)) return false;
        drift += *angle / 2;
        return true;
    };
    for (const Vec2 entry : list) {
        if (last_can_go(entry)) {
            kept.pop_back();
        } else {
            drift = 0;
        }
        kept.push_back(entry);
    }
    return kept;
}

std::vector<Vec2> redpts(std::span<const Vec2> list, double tolerance) {
    constexpr double least_angle = 0.005;
    constexpr double least_tolerance = 0.01F;
    std::vector<Vec2> points = filang(list, least_angle);
    if (points.size() <= 2 || tolerance < least_tolerance) return points;

    std::vector<Vec2> kept{points.front()};
    std::size_t anchor = 0;
    for (std::size_t end = 2; end < points.size(); ++end) {
        if (chord_fits(std::span(points).subspan(anchor, end - anchor + 1), tolerance)) continue;
        anchor = end - 1;
        kept.push_back(points[anchor]);
    }
    kept.push_back(points.back());
    return kept;
}

}  // namespace fravel::flatfin
