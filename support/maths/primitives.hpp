// Points, lines and segments. Lengths are millimetres, angles radians. What cannot be computed, for
// want of a length or a direction, is returned as nothing.
#pragma once

#include <algorithm>
#include <array>
#include <optional>

#include "foundation/space/segment.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::support {

/// A point of the plane as a point of space, at height 0.
[[nodiscard]] constexpr Vec3 in_space(Vec2 point) {
    return {point, 0};
}

[[nodiscard]] constexpr Segment3 in_space(Segment2 segment) {
    return {in_space(segment.from), in_space(segment.to)};
}

/// Distance between two points.
[[nodiscard]] inline double dist3d(Vec3d a, Vec3d b) {
    return distance(a, b);
}

/// Distance from a point to the whole line of a segment.
[[nodiscard]] std::optional<double> dpdroi(Vec3d point, Segment3 line);

/// Distance between the whole lines of two segments; nothing when they are parallel.
[[nodiscard]] std::optional<double> dddroi(Segment3 a, Segment3 b);

/// As seen in the direction of travel.
enum class Side { left = 1, neither = 0, right = -1 };

/// The side of a line on which a point lies, without any tolerance.
[[nodiscard]] Side cotept(Segment2 line, Vec2d point);

/// The side to which `second` turns from `first`; neither when their cross product is under 0.0001.
[[nodiscard]] Side sensvc(Segment2 first, Segment2 second);

/// Area of a triangle, positive when its corners run counter-clockwise.
[[nodiscard]] constexpr double airtri(Vec2d a, Vec2d b, Vec2d c) {
    return cross(b - a, c - a) / 2;
}

enum class Crossing { above = 1, none = 0, below = -1 };

/// Where a segment, ends included, crosses the vertical through a point. A vertical one does not.
[[nodiscard]] constexpr Crossing croisv(Segment2 segment, Vec2d point) {
    const Vec2d from = segment.from;
    const Vec2d to = segment.to;
    if (from.x == to.x || point.x < std::min(from.x, to.x) || point.x > std::max(from.x, to.x)) {
        return Crossing::none;
    }
    const double y = from.y + (to.y - from.y) * (point.x - from.x) / (to.x - from.x);
    return y > point.y ? Crossing::above : y < point.y ? Crossing::below : Crossing::none;
}

/// Cross product of the directions of two segments.
[[nodiscard]] constexpr Vec3d provec(Segment3 a, Segment3 b) {
    return cross(a.direction(), b.direction());
}

/// A matrix of three rows.
using Rows = std::array<Vec3d, 3>;

/// Product of a matrix and a vector.
[[nodiscard]] constexpr Vec3d prodmv(const Rows& rows, Vec3d vector) {
    return {dot(rows[0], vector), dot(rows[1], vector), dot(rows[2], vector)};
}

/// Absolute value of the determinant.
[[nodiscard]] inline double detabs(const Rows& rows) {
    return std::abs(dot(rows[0], cross(rows[1], rows[2])));
}

/// The angle between the lines of two segments, 0 to pi/2: opposite directions give 0.
[[nodiscard]] std::optional<double> angsgt(Segment3 a, Segment3 b);

/// Foot of the perpendicular from a point, when it falls on the segment, ends included.
[[nodiscard]] std::optional<Vec3> prjsgt(Vec3 point, Segment3 segment);
[[nodiscard]] std::optional<Vec2> prjsgt(Vec2 point, Segment2 segment);

/// The point that divides a segment in the ratio `ratio` : 1; nothing for a ratio of -1.
[[nodiscard]] std::optional<Vec2> ptdivi(Segment2 segment, double ratio);

enum class SegmentEnd { from, to };

/// The point of a segment's line at `reach` beyond one end; that end when `reach` is not positive.
[[nodiscard]] std::optional<Vec2> prolon(Segment2 segment, double reach, SegmentEnd end);

/// The segment moved parallel to `side` by the size of `offset`. With neither side the sign
/// decides: positive is to the right.
[[nodiscard]] std::optional<Segment2> decsgt(Side side, Segment2 segment, double offset);

/// The points that divide a segment into 3 to 1000 equal steps of at least `step`, with its ends;
/// only the ends when three such steps do not fit.
[[nodiscard]] Polyline3 decoup(Segment3 segment, double step);

/// An end that two segments share, or else the point where they cross, which may lie up to 0.002
/// beyond an end. Segments that only overlap along one line do not cross.
[[nodiscard]] std::optional<Vec2> intsgt(Segment2 first, Segment2 second);

}  // namespace fravel::support
