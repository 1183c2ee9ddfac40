// Affine transformations as 4 x 4 matrices.
#pragma once

#include <array>

#include "foundation/space/box.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::foundation {

/// Row by row. A point is the row (x, y, z, 1) multiplied on the left, so that elements 12 to 14
/// hold the translation.
using Matrix = std::array<float, 16>;

/// Rotations about x, y and z, in radians.
struct EulerAngles {
    double x = 0;
    double y = 0;
    double z = 0;
};

/// Which rotation is applied first.
enum class RotationOrder { z_first, x_first };

/// The transformation that changes nothing.
[[nodiscard]] constexpr Matrix geo_identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

/// The transformation that multiplies every coordinate by `factor`.
[[nodiscard]] constexpr Matrix geo_scaling(float factor) {
    return {factor, 0, 0, 0, 0, factor, 0, 0, 0, 0, factor, 0, 0, 0, 0, 1};
}

/// Copies a matrix.
constexpr void geo_copy(Matrix& destination, const Matrix& source) {
    destination = source;
}

/// `a`, then `b`.
[[nodiscard]] Matrix geo_product(const Matrix& a, const Matrix& b);

/// The inverse of an affine matrix; not finite for a singular one.
[[nodiscard]] Matrix geo_inverse(const Matrix& matrix);

/// `matrix`, then the rotations about x, y and z in that order.
[[nodiscard]] Matrix geo_rotation(const Matrix& matrix, EulerAngles angles);

/// The angles that build the matrix's rotation in the given order.
[[nodiscard]] EulerAngles geo_euler_angles(const Matrix& matrix, RotationOrder order);

/// The transformed point.
[[nodiscard]] Vec3 geo_xform_point(Vec3 point, const Matrix& matrix);

/// The transformed direction: without the translation.
[[nodiscard]] Vec3 geo_xform_vector(Vec3 vector, const Matrix& matrix);

/// The axis-aligned box around the transformed box.
[[nodiscard]] Box geo_xform_box(const Box& box, const Matrix& matrix);

/// The sum of two vectors, rounded for storage.
[[nodiscard]] constexpr Vec3 geo_add3(Vec3 a, Vec3 b) {
    return Vec3(a + b);
}

/// The difference of two vectors, rounded for storage.
[[nodiscard]] constexpr Vec3 geo_sub3(Vec3 a, Vec3 b) {
    return Vec3(a - b);
}

/// Equal within a millionth of `a`, or both below a millionth.
[[nodiscard]] bool geo_equal(double a, double b);

/// `geo_equal` for every element.
[[nodiscard]] bool geo_matrix_equal(const Matrix& a, const Matrix& b);

/// Whether every limit of the two rectangles differs by less than a millionth.
[[nodiscard]] bool geo_equal2(const Box2& a, const Box2& b);

/// The same for two boxes.
[[nodiscard]] bool geo_equal3(const Box& a, const Box& b);

}  // namespace fravel::foundation
