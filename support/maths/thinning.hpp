// Thinning of polylines. The lists may hold separators, which stay, as do the points beside them.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "foundation/space/separator.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::support {

/// Drops each point for which `slight_turn(before, point, after)` gives an angle. The dropped turns
/// add up, so that a gentle curve does not become a line; the sum carries over a separator.
template <class Point, class SlightTurn>
[[nodiscard]] std::vector<Point> thinned_by_turns(std::span<const Point> list,
                                                  const SlightTurn& slight_turn) {
    constexpr double most_drift = 0.005;
    std::vector<Point> kept;
    kept.reserve(list.size());
    double drift = 0;
    for (const Point next : list) {
        if (kept.size() >= 2) {
            const Point before = kept[kept.size() - 2];
            const Point point = kept.back();
            if (!is_separator(before) && !is_separator(point) && !is_separator(next)) {
                const std::optional<double> turn =
                    drift < most_drift ? slight_turn(before, point, next) : std::nullopt;
                drift = turn ? drift + *turn / 2 : 0;
                if (turn) kept.pop_back();
            }
        }
        kept.push_back(next);
    }
    return kept;
}

/// Replaces ever longer stretches by their chords, as long as `is_near(point, from, to)` holds for
/// all points between the ends. Requires two points.
template <class Point, class IsNear>
[[nodiscard]] std::vector<Point> thinned_by_chords(std::span<const Point> list,
                                                   const IsNear& is_near) {
    std::vector<Point> kept{list.front()};
    std::size_t anchor = 0;
    for (std::size_t end = 2; end < list.size(); ++end) {
        bool fits = !is_separator(list[anchor]) && !is_separator(list[end]);
        for (std::size_t i = anchor + 1; fits && i < end; ++i) {
            fits = is_near(list[i], list[anchor], list[end]);
        }
        if (fits) continue;
        anchor = end - 1;
        kept.push_back(list[anchor]);
    }
    kept.push_back(list.back());
    return kept;
}

/// Drops the points where the line of travel turns by less than `least_angle` radians (0.0001 at
/// least), so also those where a polyline turns straight back. The angle is doubled until fewer
/// than 9999 points stay; if no angle achieves that, the one asked for is used.
[[nodiscard]] std::vector<Vec3> lisang(double least_angle, std::span<const Vec3> list);

/// `lisang` at the first multiple of 0.005 that leaves at most 4999 points (at 0.005 if none does);
/// then, for a tolerance of 0.01 or more, drops the points within it of a chord between points that
/// stay.
[[nodiscard]] std::vector<Vec3> reduct(double tolerance, std::span<const Vec3> list);

/// `reduct` in the plane.
[[nodiscard]] std::vector<Vec2> redctr(std::span<const Vec2> list, double tolerance = 0.2);

}  // namespace fravel::support
