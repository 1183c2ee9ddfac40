// Polylines, and lists that hold several of them with separators between.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"
#include "foundation/space/separator.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::support {

/// The separator of a point list.
inline constexpr Vec2 pen_up{separator, separator};

/// Whether two points differ by less than `tolerance` both in x and in y.
[[nodiscard]] inline bool agree(Vec2d a, Vec2d b, double tolerance) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}

/// The length of a step, counted along the axes.
[[nodiscard]] inline double axis_distance(Vec2d a, Vec2d b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

/// The segment that starts at point `number`.
[[nodiscard]] inline Segment2 segment_of(std::span<const Vec2> points, std::size_t number) {
    return {points[number], points[number + 1]};
}

[[nodiscard]] inline Box2 box_around(Segment2 segment) {
    const auto [from, to] = segment;
    return {{std::min(from.x, to.x), std::max(from.x, to.x)},
            {std::min(from.y, to.y), std::max(from.y, to.y)}};
}

[[nodiscard]] inline Box2 box_around(Vec2 point) {
    return {{point.x, point.x}, {point.y, point.y}};
}

/// The box grown by `margin` on every side. Rounding is monotonic, so it holds every stored point
/// within that margin.
[[nodiscard]] inline Box2 widened(const Box2& box, double margin) {
    const Vec2 low(box.x.min - margin, box.y.min - margin);
    const Vec2 high(box.x.max + margin, box.y.max + margin);
    return {{low.x, high.x}, {low.y, high.y}};
}

/// Whether two neighbours of a list are no segment of a polyline.
[[nodiscard]] constexpr bool touches_separator(Segment2 step) {
    return is_separator(step.from) || is_separator(step.to);
}

/// The polylines of a list. None is empty, and the last needs no separator after it.
[[nodiscard]] std::vector<Polyline> split_pieces(std::span<const Vec2> list);

/// The polylines in one list, each followed by a separator.
[[nodiscard]] std::vector<Vec2> join_pieces(std::span<const Polyline> pieces);

/// A copy of the points.
[[nodiscard]] inline Polyline copctr(std::span<const Vec2> points) {
    return {points.begin(), points.end()};
}

/// The midpoint of the longest segment by `axis_distance`; a later one within 0.01 of the longest
/// takes its place. Requires two points or more.
[[nodiscard]] Vec2 milseg(std::span<const Vec2> points);

}  // namespace fravel::support
