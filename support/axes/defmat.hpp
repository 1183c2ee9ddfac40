// Rotations that turn a tool axis onto +Z, and the transform file that holds one.
#pragma once

#include <array>
#include <string_view>

#include "foundation/frames/geometry.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::support {

/// Three rows. A point is a row too, multiplied on the left.
using Matrix3 = std::array<Vec3, 3>;

/// Rotations about x, then y, then z, in degrees.
struct AxisAngles {
    float x = 0;
    float y = 0;
    float z = 0;

    friend constexpr bool operator==(AxisAngles, AxisAngles) = default;
};

/// The identity.
[[nodiscard]] constexpr Matrix3 idmat() {
    return {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
}

/// The row times the matrix.
[[nodiscard]] constexpr Vec3 times(Vec3 row, const Matrix3& matrix) {
    return Vec3(row.x * matrix[0] + row.y * matrix[1] + row.z * matrix[2]);
}

/// The product: `a`, then `b`.
[[nodiscard]] constexpr Matrix3 prdmat(const Matrix3& a, const Matrix3& b) {
    return {times(a[0], b), times(a[1], b), times(a[2], b)};
}

/// The rotation about x, then y, then z. Right angles give exact zeros.
[[nodiscard]] Matrix3 rotmat(foundation::EulerAngles radians);

/// The inverse of `rotmat`.
[[nodiscard]] Matrix3 rotinv(foundation::EulerAngles radians);

/// The angles that turn the axis named by "Z+", "-x", "Y" and the like onto +Z. An unknown text is
/// reported on the console and gives zeros.
[[nodiscard]] AxisAngles convrt(std::string_view axis);

/// Writes a transform file, as `litran` reads it, for the axis text or, when that is empty or
/// begins with a blank, for the angles.
void defmat(std::string_view axis, AxisAngles angles, std::string_view file);

}  // namespace fravel::support
