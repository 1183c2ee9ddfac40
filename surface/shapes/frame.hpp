// The frames of twelve reals that place arcs and surfaces of revolution.
#pragma once

#include <string_view>

#include "foundation/space/vec.hpp"

namespace fravel::surface {

/// A matrix, column by column, and a translation. It starts as the identity.
struct Frame {
    Vec3 x_axis{1, 0, 0};
    Vec3 y_axis{0, 1, 0};
    Vec3 z_axis{0, 0, 1};
    Vec3 origin;
};

/// The point with the frame applied to it.
[[nodiscard]] constexpr Vec3d trfpnt(const Frame& frame, Vec3d point) {
    return point.x * frame.x_axis + point.y * frame.y_axis + point.z * frame.z_axis + frame.origin;
}

/// The frame that applies `first`, then `second`.
[[nodiscard]] Frame prdrep(const Frame& first, const Frame& second);

/// Prints the frame on the console, under a title.
void impmat(std::string_view title, const Frame& frame);

/// Into and out of the system whose z runs along an axis of revolution.
struct AxisFrames {
    Frame to_axis;
    Frame from_axis;
};

/// The frames of a surface of revolution, with the reference point on +x; any x serves when that
/// point lies on the axis. The direction is not zero.
[[nodiscard]] AxisFrames crerev(Vec3d axis_point, Vec3d axis_direction, Vec3d reference);

/// The rotation about an axis by an angle in radians. Fatal unless the direction is a unit vector.
[[nodiscard]] Frame crtmax(Vec3d axis_point, Vec3d axis_direction, double angle);

}  // namespace fravel::surface
