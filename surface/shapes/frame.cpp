/*
 * Builds, chains and prints frames. A rotation about any axis is made from simpler ones: crerev
 * gives the frames into and out of the axis system, and crtmax uses prdrep to put a turn about z
 * between them.
 */
#include "surface/shapes/frame.hpp"

#include <cmath>

#include "platform/io/layout.hpp"
#include "platform/io/list_directed.hpp"
#include "support/run/errfuns.hpp"

namespace fravel::surface {
namespace {

// Leaves the origin out, because directions turn but do not shift.
Vec3 turned_by(const Frame& frame, Vec3d vector) {
    return Vec3(vector.x * frame.x_axis + vector.y * frame.y_axis + vector.z * frame.z_axis);
}

/// The unit vector square to the axis that points most nearly along `wish`.
Vec3d radial_direction(Vec3d axis, Vec3d wish) {
    constexpr double on_the_axis = 1e-6;
    Vec3d radial = wish - dot(wish, axis) * axis;
    // A wish along the axis, or of zero length, leaves no usable remainder. The axis is then
    // crossed with x or y, whichever is sure not to be nearly parallel to it.
    if (length(radial) <= on_the_axis * length(wish)) {
        radial = cross(axis, std::abs(axis.x) < 0.5 ? Vec3d(1, 0, 0) : Vec3d(0, 1, 0));
    }
    return radial / length(radial);
}

}  // namespace

Frame prdrep(const Frame& first, const Frame& second) {
    // The first origin is a point, so it also takes the second translation.
    return {turned_by(second, first.x_axis), turned_by(second, first.y_axis),
            turned_by(second, first.z_axis), Vec3(trfpnt(second, first.origin))};
}

void impmat(std::string_view title, const Frame& frame) {
    using platform::field_f;
    platform::console_list(title, ":");
    for (const Vec3 column : {frame.x_axis, frame.y_axis, frame.z_axis, frame.origin}) {
        platform::console_line(platform::layout(field_f(column.x, 10, 6), field_f(column.y, 10, 6),
                                                field_f(column.z, 10, 6)));
    }
}

AxisFrames crerev(Vec3d axis_point, Vec3d axis_direction, Vec3d reference) {
    const Vec3d z = axis_direction / length(axis_direction);
    // The foot of the perpendicular from the reference becomes the origin: for the z axis through
    // 0 and reference (3, 0, 5) it is (0, 0, 5).
    const Vec3d foot = axis_point + dot(reference - axis_point, z) * z;
    const Vec3d x = radial_direction(z, reference - axis_point);
    const Vec3d y = cross(z, x);
    // The three axes are orthonormal, so the inverse matrix is the transpose, and its translation
    // is the foot projected on each axis, negated.
    return {.to_axis = {{x.x, y.x, z.x},
                        {x.y, y.y, z.y},
                        {x.z, y.z, z.z},
                        {-dot(x, foot), -dot(y, foot), -dot(z, foot)}},
            .from_axis = {Vec3(x), Vec3(y), Vec3(z), Vec3(foot)}};
}

Frame crtmax(Vec3d axis_point, Vec3d axis_direction, double angle) {
    constexpr double unit_tolerance = 1e-8;
    if (std::abs(length(axis_direction) - 1) > unit_tolerance) {
        support::errfat("crtmax", "vector non-unitaire");
    }
    if (angle == 0) {
        const Vec2d lean = axis_direction.xy();
        platform::console_list("CRTMAX - n=", static_cast<float>(dot(lean, lean)));
    }
    // The axis point doubles as the reference, so x is arbitrary, which does not affect a turn
    // about z.
    const AxisFrames frames = crerev(axis_point, axis_direction, axis_point);
    const Frame turn{.x_axis{std::cos(angle), std::sin(angle), 0},
                     .y_axis{-std::sin(angle), std::cos(angle), 0}};
    return prdrep(prdrep(frames.to_axis, turn), frames.from_axis);
}

}  // namespace fravel::surface
