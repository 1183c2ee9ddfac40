/*
 * Finds crossings, angles and line distances, and answers degenerate input with an empty result or
 * a fixed value before it would divide by almost nothing.
 */
#include "programs/flatfin/contour/primitives.hpp"

#include <algorithm>
#include <numbers>

namespace fravel::flatfin {
namespace {

bool is_inner_fraction(double t) {
    return t > negligible && t < 1;
}

/// Whether a point of the segment's line lies strictly between its ends, judged by x or by y.
bool lies_within(Vec2d point, Segment2 segment) {
    // One axis is enough for a point on the line. An axis along which the segment hardly extends
    // is passed over, as it would divide by almost nothing.
    const Vec2d along = segment.direction();
    const Vec2d reach = point - segment.from;
    return (std::abs(along.x) > negligible && is_inner_fraction(reach.x / along.x)) ||
           (std::abs(along.y) > negligible && is_inner_fraction(reach.y / along.y));
}

bool spans_abscissa(Segment2 segment, double x) {
    // Negative between the ends; the tolerance admits a vertical segment, where the product is 0.
    return (x - segment.from.x) * (x - segment.to.x) < negligible;
}

}  // namespace

std::optional<Vec2> inner_crossing(Segment2 a, Segment2 b) {
    const double determinant = cross(b.direction(), a.direction());
    if (std::abs(determinant) <= negligible) return std::nullopt;

    // The fraction runs along `b`. For a from (0,0) to (4,0) and b from (1,-1) to (1,3) it is -4 /
    // -16 = 0.25, the point (1,0).
    const double t = cross(a.direction(), b.from - a.from) / determinant;
    if (!is_inner_fraction(t)) return std::nullopt;

    const Vec2d point = lerp(b.from, b.to, t);
    if (!lies_within(point, a) || !spans_abscissa(a, point.x) || !spans_abscissa(b, point.x)) {
        return std::nullopt;
    }
    return Vec2(point);
}

float angvec(Segment2 a, Segment2 b) {
    const double lengths = length(a.direction()) * length(b.direction());
    if (lengths < negligible) return no_angle;
    const double cosine = std::abs(dot(a.direction(), b.direction())) / lengths;
    // Rounding can lift the cosine above 1, where `acos` has no value.
    return static_cast<float>(std::acos(std::min(cosine, 1.0)));
}

float angpol(Vec2 point, Vec2 centre) {
    using std::numbers::pi;
    const Vec2d ray = point - centre;
    const double size = length(ray);
    if (size < negligible) return 0;

    const double slope = std::acos(std::min(std::abs(ray.x) / size, 1.0));
    // Height 0 belongs to this branch, so a point straight to the right gets 2 pi and not 0.
    if (ray.y <= 0) return static_cast<float>(ray.x < 0 ? pi + slope : 2 * pi - slope);
    return static_cast<float>(ray.x < 0 ? pi - slope : slope);
}

float line_distance(Vec2 point, Segment2 line) {
    const double size = length(line.direction());
    if (size <= negligible) return separator;
    return static_cast<float>(std::abs(cross(point - line.from, line.direction())) / size);
}

}  // namespace fravel::flatfin
