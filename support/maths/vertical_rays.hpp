#pragma once

#include <cmath>

#include "support/maths/point_lists.hpp"
#include "support/maths/primitives.hpp"

namespace fravel::support {

/// A point moves right by this much for each vertex that its rays would graze.
inline constexpr double ray_nudge = 0.001;

[[nodiscard]] inline bool grazes(double x, Vec2 vertex) {
    return std::abs(x - vertex.x) < ray_nudge && !is_separator(vertex);
}

/// Counts the segments of closed contours above and below a point.
class VerticalRays {
public:
    explicit VerticalRays(Vec2d point) : point_(point) {}

    /// A vertex on the rays counts for one of its two segments only.
    void cross(Segment2 segment) {
        if ((segment.from.x < point_.x) == (segment.to.x < point_.x)) return;
        if (touches_separator(segment)) return;
        const Crossing crossing = croisv(segment, point_);
        odd_above_ ^= crossing == Crossing::above;
        odd_below_ ^= crossing == Crossing::below;
    }

    void cross_all(std::span<const Vec2> list) {
        for (std::size_t i = 0; i + 1 < list.size(); ++i) cross(segment_of(list, i));
    }

    [[nodiscard]] bool enclosed() const { return odd_above_ && odd_below_; }

private:
    Vec2d point_;
    bool odd_above_ = false;
    bool odd_below_ = false;
};

}  // namespace fravel::support
