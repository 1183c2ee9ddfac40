// The small geometry of the slicer. Lengths are millimetres.
#pragma once

#include <array>
#include <optional>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"
#include "foundation/space/vec.hpp"
#include "support/maths/point_lists.hpp"

namespace fravel::flatfin {

using support::widened;

/// A 3 x 3 matrix, row after row.
using Matrix3d = std::array<Vec3d, 3>;

/// A matrix that begins with this value stands for no transformation.
inline constexpr double no_matrix = -9999;

/// The rotation that turns the direction from `from` to `to` onto the x axis.
[[nodiscard]] Matrix3d matrot(Vec2d from, Vec2d to);

/// The rotation that turns the direction from `from` to `to` onto the y axis.
[[nodiscard]] Matrix3d matdir(Vec2d from, Vec2d to);

/// A point of the plane, turned by a rotation.
[[nodiscard]] inline Vec2d rotpt(Vec2d point, const Matrix3d& rotation) {
    return {dot(rotation[0].xy(), point), dot(rotation[1].xy(), point)};
}

/// `rotpt` in place.
inline void rotpt1(Vec2d& point, const Matrix3d& rotation) {
    point = rotpt(point, rotation);
}

/// A point of the plane, turned back.
[[nodiscard]] inline Vec2d rotret(Vec2d turned, const Matrix3d& rotation) {
    return turned.x * rotation[0].xy() + turned.y * rotation[1].xy();
}

/// The product of a matrix and a point.
[[nodiscard]] Vec3d appmat(Vec3d point, const Matrix3d& matrix);

/// The box around a turned box.
[[nodiscard]] Box2 boxrot(const Box2& box, const Matrix3d& rotation);

/// Whether a box and a window overlap or touch.
[[nodiscard]] inline bool recbox(const Box2& box, const Box2& window) {
    return box.overlaps(window);
}

/// The same with `along` for the range in x, and the window's x range for that in y.
[[nodiscard]] inline bool recbox(const Box2& box, const Box2& window, Interval along) {
    return recbox(box, {along, window.x});
}

/// Cosine of the turn at `corner`; 1 when one of the two legs has next to no length.
[[nodiscard]] double cosvir(Vec2d from, Vec2d corner, Vec2d to);

/// Distance between two points in space.
[[nodiscard]] inline double dist3d(Vec3d a, Vec3d b) {
    return distance(a, b);
}

/// Squared distance of a point from the line through `a` and `b`.
[[nodiscard]] double d2lig(Vec2d a, Vec2d b, Vec2d point);

/// The same in space.
[[nodiscard]] double d2lig3(Vec3d a, Vec3d b, Vec3d point);

/// A height within 0.001 of the level is taken as 0.001 above it, so that nothing lies on it.
[[nodiscard]] double off_level(double height, double level);

/// Where a segment in space crosses a level, its ends taken `off_level`.
[[nodiscard]] std::optional<Vec2d> intz(Vec3d from, Vec3d to, double level);

/// The ordinate of a segment at an abscissa within it; nothing for one narrower than 0.001.
[[nodiscard]] std::optional<double> parseg(Segment2 segment, double x);

/// What lies of the segment from `start` along `way` within a squared radius of the z axis.
[[nodiscard]] std::optional<Segment3> intcer(Vec3d start, Vec3d way, double radius_squared);

/// The unit vector from `from` to `to`, when they lie 0.0001 apart or more.
[[nodiscard]] std::optional<Vec3d> vecuni(Vec3d from, Vec3d to);

/// The cross product.
[[nodiscard]] inline Vec3d vecprod(Vec3d u, Vec3d v) {
    return cross(u, v);
}

}  // namespace fravel::flatfin
