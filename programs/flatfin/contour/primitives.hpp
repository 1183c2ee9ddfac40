// Plane geometry of the contour engine. Lengths are millimetres, angles radians. Everything is
// computed in `double` and rounded to `float` once, as a result.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/space/segment.hpp"
#include "foundation/space/vec.hpp"
#include "programs/flatfin/contour/point_list.hpp"

namespace fravel::flatfin {

/// A length, an area or a fraction below this counts as none.
inline constexpr double negligible = 1e-5;

/// The distance when there is nothing to measure.
inline constexpr float no_distance = 1e7F;

/// Distance between two points.
[[nodiscard]] inline float dist2(Vec2 a, Vec2 b) {
    return static_cast<float>(distance(a, b));
}

/// The cross product (a - p) x (b - p): positive when p, a, b turn counter-clockwise.
[[nodiscard]] inline float provec(Vec2 p, Vec2 a, Vec2 b) {
    return static_cast<float>(cross(a - p, b - p));
}

/// As seen in the direction of travel.
enum class Side { left = 1, right = -1 };

/// The segment moved sideways by `offset`; nothing when it has no length.
[[nodiscard]] inline std::optional<Segment2> decseg(Side side, Segment2 segment, double offset) {
    const float size = dist2(segment.from, segment.to);
    if (size < negligible) return std::nullopt;
    const Vec2d shift = turned_left(segment.direction()) * (static_cast<int>(side) * offset / size);
    return Segment2{Vec2(segment.from + shift), Vec2(segment.to + shift)};
}

/// Foot of the perpendicular from `point`, when it falls strictly inside the segment.
[[nodiscard]] inline std::optional<Vec2> piedperp(Vec2 point, Segment2 segment) {
    const Vec2d along = segment.direction();
    const double length_squared = dot(along, along);
    const double reach = dot(point - segment.from, along);
    if (length_squared <= negligible) return std::nullopt;
    if (reach <= negligible * length_squared || reach >= length_squared) return std::nullopt;
    return segment.at(reach / length_squared);
}

/// Whether `piedperp` finds a foot, and nearer to the point than `reach`.
[[nodiscard]] inline bool lies_beside(Vec2 point, Segment2 segment, double reach) {
    const Vec2d along = segment.direction();
    const Vec2d ray = point - segment.from;
    const double length_squared = dot(along, along);
    const double ahead = dot(along, ray);
    const double aside = cross(along, ray);
    // One test for three bounds: that some bound fails is easy to predict, but not which.
    const double least_room = std::min(std::min(ahead, length_squared - ahead),
                                       reach * reach * length_squared - aside * aside);
    return least_room > 0 && piedperp(point, segment).has_value();
}

/// Whether the ends of each segment lie on opposite sides of the other, without any tolerance.
[[nodiscard]] inline bool cross_each_other(Segment2 a, Segment2 b) {
    const auto parts = [](Segment2 line, Segment2 other) {
        return cross(line.direction(), other.from - line.from) *
                   cross(line.direction(), other.to - line.from) <
               0;
    };
    return parts(a, b) && parts(b, a);
}

/// The point where two segments cross between their ends.
[[nodiscard]] std::optional<Vec2> inner_crossing(Segment2 a, Segment2 b);

/// An end that two segments share, or else the point where they cross.
[[nodiscard]] inline std::optional<Vec2> interseg(Segment2 a, Segment2 b) {
    if (agree(a.from, b.from, negligible)) return a.from;
    if (agree(a.to, b.from, negligible)) return a.to;
    if (agree(a.from, b.to, negligible)) return a.from;
    if (agree(a.to, b.to, negligible)) return a.to;
    if (const std::optional<Vec2> crossing = inner_crossing(a, b)) return *crossing;
    return std::nullopt;
}

/// What `angvec` gives for a segment without length.
inline constexpr float no_angle = 99;

/// The acute angle between the lines of two segments, 0 to pi/2, or `no_angle`.
[[nodiscard]] float angvec(Segment2 a, Segment2 b);

/// Polar angle of `point` about `centre`, above 0 and up to 2 pi; 0 for the centre itself.
[[nodiscard]] float angpol(Vec2 point, Vec2 centre);

/// The point that divides the way from `a` to `b` in the ratio `ratio` : 1.
[[nodiscard]] inline Vec2 ptdiv(Vec2 a, Vec2 b, double ratio) {
    return Vec2((ratio * b + a) / (ratio + 1));
}

/// Distance from a point to the whole line of a segment; 99999 when the segment has no length.
[[nodiscard]] float line_distance(Vec2 point, Segment2 line);

}  // namespace fravel::flatfin
