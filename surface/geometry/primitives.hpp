// Normals, radii and distances from a few points. The thresholds are millimetres.
#pragma once

#include <optional>

#include "foundation/space/segment.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::surface {

struct Triangle {
    Vec3d a;
    Vec3d b;
    Vec3d c;
};

/// A unit normal, turned so that its z is not negative.
struct UpwardNormal {
    Vec3d direction;
    bool turned = false;

    /// The normal as the order of the points gives it.
    [[nodiscard]] Vec3d oriented() const { return turned ? -direction : direction; }
};

/// The normal of the plane through three points; nothing when two lie within 0.01 or the sine at
/// `a` is under 0.02.
[[nodiscard]] std::optional<UpwardNormal> norpln(Vec3d a, Vec3d b, Vec3d c);

/// `norpln` of a triangle's corners.
[[nodiscard]] std::optional<UpwardNormal> nor3pt(const Triangle& corners);

/// The normal of a triangle; nothing when it has no area or a side under 0.02.
[[nodiscard]] std::optional<UpwardNormal> nortri(const Triangle& triangle);

/// `nortri`; nothing also for an upright triangle, whose normal has a z under 0.0001.
[[nodiscard]] std::optional<UpwardNormal> nortrs(const Triangle& triangle);

/// A unit direction, and the offset that makes dot(direction, point) + offset zero at the start.
struct Direction {
    Vec3d unit;
    double offset = 0;
};

/// The direction between two distinct points.
[[nodiscard]] Direction eqdrt(Vec3d from, Vec3d to);

/// `eqdrt`; nothing when the points lie within 0.01.
[[nodiscard]] std::optional<Direction> dirpts(Vec3d from, Vec3d to);

/// The radius of points in a line, or too close to tell.
inline constexpr double straight_radius = 999999;

/// The radius of the arc from `a` to `c` whose sagitta is the distance of `b` from that chord.
[[nodiscard]] double ray3pt(Vec3d a, Vec3d b, Vec3d c);

/// The radius of the circle through three points seen along x; 9999900 when they run mostly along
/// x, 9999999 when they give no circle.
[[nodiscard]] double ray2pt(Vec3d a, Vec3d b, Vec3d c);

/// The distance from a point to a segment; 1000 when its foot falls outside. For a segment up to
/// 0.01 long, the distance to its start.
[[nodiscard]] double dstseg(Vec3d point, Vec3d from, Vec3d to);

/// The distance from a point to the line along a unit direction.
[[nodiscard]] double dstdrt(Vec3d point, Vec3d direction, Vec3d through);

/// The cosine of the turn at `b`: 1 straight on, -1 back; 1 when a side is under 0.01.
[[nodiscard]] double cosang(Vec3d a, Vec3d b, Vec3d c);

/// The y at which a segment meets the line at `x`, ends included; nothing when the segment's extent
/// in x is under the tolerance.
[[nodiscard]] std::optional<double> intseg(Segment2 segment, double x, double tolerance);

/// The distance between two points.
[[nodiscard]] inline double dist3(Vec3d a, Vec3d b) {
    return distance(a, b);
}

/// `dist3`.
[[nodiscard]] inline double dist3v(Vec3d a, Vec3d b) {
    return dist3(a, b);
}

/// `dist3`.
[[nodiscard]] inline double dist3p(Vec3d a, Vec3d b) {
    return dist3(a, b);
}

/// The square of `dist3`.
[[nodiscard]] constexpr double dist3c(Vec3d a, Vec3d b) {
    return distance_squared(a, b);
}

/// The cross product.
[[nodiscard]] constexpr Vec3d prdvec(Vec3d a, Vec3d b) {
    return cross(a, b);
}

/// `prdvec`.
[[nodiscard]] constexpr Vec3d prdvc2(Vec3d a, Vec3d b) {
    return prdvec(a, b);
}

}  // namespace fravel::surface
