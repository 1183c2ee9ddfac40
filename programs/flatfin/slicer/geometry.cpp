/*
 * Holds the rotations, distances and intersections that the slicer builds on, as functions without
 * shared state. Rotations keep their axes as rows, so applying one is a dot product per row and
 * undoing it a sum of scaled rows. Degenerate segments mostly give an empty result, and each
 * tolerance is local to its function.
 */
#include "programs/flatfin/slicer/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace fravel::flatfin {

Matrix3d matrot(Vec2d from, Vec2d to) {
    // The two points must differ, since their distance divides. From (0, 0) to (0, 2) the rows are
    // (0, 1) and (-1, 0), which take (0, 1) to (1, 0).
    const Vec2d along = (to - from) / distance(from, to);
    return {Vec3d(along, 0), Vec3d(turned_left(along), 0), Vec3d(0, 0, 1)};
}

Matrix3d matdir(Vec2d from, Vec2d to) {
    const Matrix3d onto_x = matrot(from, to);
    // Swapping the rows alone would mirror the plane; the minus sign keeps this a rotation.
    return {-onto_x[1], onto_x[0], onto_x[2]};
}

Vec3d appmat(Vec3d point, const Matrix3d& matrix) {
    if (matrix[0].x == no_matrix) return point;
    return {dot(matrix[0], point), dot(matrix[1], point), dot(matrix[2], point)};
}

Box2 boxrot(const Box2& box, const Matrix3d& rotation) {
    Box2 turned;
    // All four corners are needed, as any of them may become an extreme; a unit square turned by
    // 45 degrees gives a box 1.41 wide.
    for (const float x : {box.x.min, box.x.max}) {
        for (const float y : {box.y.min, box.y.max}) turned.include(Vec2(rotpt({x, y}, rotation)));
    }
    return turned;
}

double cosvir(Vec2d from, Vec2d corner, Vec2d to) {
    constexpr double least_product = 1e-4;
    const double product = distance(from, corner) * distance(corner, to);
    return product < least_product ? 1 : dot(corner - from, to - corner) / product;
}

double d2lig(Vec2d a, Vec2d b, Vec2d point) {
    return d2lig3({a, 0}, {b, 0}, {point, 0});
}

double d2lig3(Vec3d a, Vec3d b, Vec3d point) {
    // Without a line to measure from, the distance to the common point serves and the division by
    // zero is avoided.
    if (a == b) return distance_squared(a, point);
    const Vec3d area = cross(b - a, point - a);
    // The cross product's length is base times height. For (0, 0), (2, 0) and the point (1, 3)
    // this is 36 / 4 = 9.
    return dot(area, area) / distance_squared(a, b);
}

double off_level(double height, double level) {
    constexpr double thickness = 0.001;
    return std::abs(height - level) < thickness ? level + thickness : height;
}

std::optional<Vec2d> intz(Vec3d from, Vec3d to, double level) {
    const double first = off_level(from.z, level);
    const double second = off_level(to.z, level);
    // Ends on opposite sides are at least 0.002 apart after off_level, so the division below is
    // sound. A segment lying on the level counts as above it and gives no crossing.
    if ((first < level) == (second < level)) return std::nullopt;
    return lerp(from.xy(), to.xy(), (level - first) / (second - first));
}

std::optional<double> parseg(Segment2 segment, double x) {
    constexpr double least_width = 0.001;
    constexpr double overhang = 1e-5;
    const Vec2d along = segment.direction();
    if (std::abs(along.x) < least_width) return std::nullopt;
    const double t = (x - segment.from.x) / along.x;
    // The overhang is a fraction of the segment, so that rounding does not lose an abscissa at its
    // very end.
    if (t < -overhang || t > 1 + overhang) return std::nullopt;
    return segment.from.y + t * along.y;
}

std::optional<Segment3> intcer(Vec3d start, Vec3d way, double radius_squared) {
    const double a = dot(way.xy(), way.xy());
    const double half_b = dot(start.xy(), way.xy());
    const double c = dot(start.xy(), start.xy()) - radius_squared;
    const double discriminant = half_b * half_b - a * c;
    // A vertical way has no quadratic to solve and gives nothing.
    if (a == 0 || discriminant < 0) return std::nullopt;

    // From x = -5 along 10 with a squared radius of 9, a is 100, half_b -50 and c 16; the roots
    // 0.2 and 0.8 give x from -3 to 3.
    const double entry = (-half_b - std::sqrt(discriminant)) / a;
    const double exit = (-half_b + std::sqrt(discriminant)) / a;
    if (entry > 1 || exit < 0) return std::nullopt;
    return Segment3{Vec3(start + std::max(entry, 0.0) * way),
                    Vec3(start + std::min(exit, 1.0) * way)};
}

std::optional<Vec3d> vecuni(Vec3d from, Vec3d to) {
    constexpr double least_length = 1e-4;
    const double size = dist3d(from, to);
    if (size < least_length) return std::nullopt;
    return (to - from) / size;
}

}  // namespace fravel::flatfin
