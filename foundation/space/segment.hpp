#pragma once

#include <algorithm>
#include <span>

#include "foundation/space/vec.hpp"

namespace fravel {

template <class Point, class ExactPoint>
struct BasicSegment {
    Point from;
    Point to;

    [[nodiscard]] constexpr ExactPoint direction() const { return to - from; }

    /// The point at the fraction `t` of the way.
    [[nodiscard]] constexpr Point at(double t) const { return Point(lerp(from, to, t)); }

    /// The fraction, 0 to 1, at which the segment comes nearest to `point`.
    [[nodiscard]] constexpr double nearest_fraction(ExactPoint point) const {
        const ExactPoint along = direction();
        const double length_squared = dot(along, along);
        if (length_squared == 0) return 0;
        return std::clamp(dot(point - from, along) / length_squared, 0.0, 1.0);
    }

    [[nodiscard]] double distance_to(ExactPoint point) const {
        return distance(point, lerp(from, to, nearest_fraction(point)));
    }
};

using Segment2 = BasicSegment<Vec2, Vec2d>;
using Segment3 = BasicSegment<Vec3, Vec3d>;

/// The area inside a loop, positive when it runs counter-clockwise. The loop may repeat its first
/// point or not.
[[nodiscard]] constexpr double signed_area(std::span<const Vec2> loop) {
    double twice_area = 0;
    for (std::size_t i = 2; i < loop.size(); ++i) {
        twice_area += cross(loop[i - 1] - loop[0], loop[i] - loop[0]);
    }
    return twice_area / 2;
}

/// The length of the way through the points.
template <class Points>
[[nodiscard]] double path_length(const Points& points) {
    double sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) sum += distance(points[i - 1], points[i]);
    return sum;
}

}  // namespace fravel
