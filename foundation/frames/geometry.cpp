/*
 * Builds, combines and inverts affine matrices and applies them to points, directions and boxes.
 * As a point is a row on the left, its image is the sum of the matrix rows weighted by its
 * coordinates, plus row 3 for the translation; the helpers row and turned carry this out. Sums run
 * in double and are rounded to float when stored. The functions keep no state.
 */
#include "foundation/frames/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fravel::foundation {
namespace {

constexpr double millionth = 1e-6;

Vec3d row(const Matrix& matrix, std::size_t index) {
    return {matrix[4 * index], matrix[4 * index + 1], matrix[4 * index + 2]};
}

Vec3d turned(Vec3d vector, const Matrix& matrix) {
    return vector.x * row(matrix, 0) + vector.y * row(matrix, 1) + vector.z * row(matrix, 2);
}

// The indices follow the axes cyclically, so a positive angle turns y to z, z to x and x to y. For
// axis 0, element 6 gets the sine and element 9 its negative.
Matrix rotation_about(std::size_t axis, double angle) {
    const std::size_t from = (axis + 1) % 3;
    const std::size_t towards = (axis + 2) % 3;
    Matrix rotation = geo_identity();
    rotation[4 * from + from] = rotation[4 * towards + towards] =
        static_cast<float>(std::cos(angle));
    rotation[4 * from + towards] = static_cast<float>(std::sin(angle));
    rotation[4 * towards + from] = -rotation[4 * from + towards];
    return rotation;
}

/// The cosine of the angle about y, from its products with the sine and the cosine of `about_x`:
/// divides by whichever of the two is far from zero.
double cosine_about_y(double about_x, double times_sine, double times_cosine) {
    constexpr double eighth_turn = std::numbers::pi / 4;
    // At pi / 2 the cosine is almost zero and the sine is 1, so the sine product is divided; near
    // 0 or pi it is the other way round.
    const bool near_axis = std::abs(about_x) <= eighth_turn || std::abs(about_x) >= 3 * eighth_turn;
    return near_axis ? times_cosine / std::cos(about_x) : times_sine / std::sin(about_x);
}

bool same_limits(Interval a, Interval b) {
    return std::abs(double{a.min} - b.min) < millionth &&
           std::abs(double{a.max} - b.max) < millionth;
}

}  // namespace

Matrix geo_product(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            double sum = 0;
            for (std::size_t k = 0; k < 4; ++k) sum += double{a[4 * i + k]} * b[4 * k + j];
            product[4 * i + j] = static_cast<float>(sum);
        }
    }
    return product;
}

Matrix geo_inverse(const Matrix& matrix) {
    const double determinant = dot(row(matrix, 0), cross(row(matrix, 1), row(matrix, 2)));
    Matrix inverse = geo_identity();
    // A column of the inverse is the cross product of the other two rows over the determinant. For
    // a scaling by 2 with translation (6, 0, 0), the determinant is 8 and the first cofactors are
    // (4, 0, 0): element 0 becomes 0.5 and element 12 becomes -6 * 4 / 8 = -3.
    for (std::size_t column = 0; column < 3; ++column) {
        const Vec3d cofactors = cross(row(matrix, (column + 1) % 3), row(matrix, (column + 2) % 3));
        for (std::size_t i = 0; i < 3; ++i) {
            inverse[4 * i + column] = static_cast<float>(cofactors[i] / determinant);
        }
        inverse[12 + column] = static_cast<float>(-dot(row(matrix, 3), cofactors) / determinant);
    }
    return inverse;
}

Matrix geo_rotation(const Matrix& matrix, EulerAngles angles) {
    const Matrix about_x = geo_product(matrix, rotation_about(0, angles.x));
    const Matrix about_y = geo_product(about_x, rotation_about(1, angles.y));
    return geo_product(about_y, rotation_about(2, angles.z));
}

EulerAngles geo_euler_angles(const Matrix& matrix, RotationOrder order) {
    const bool x_first = order == RotationOrder::x_first;
    // With x first, element 6 is sin x cos y and element 10 is cos x cos y, so their ratio gives x
    // whatever the angle about y.
    const double sine_x = x_first ? matrix[6] : -matrix[9];
    const double sine_y = x_first ? -matrix[2] : matrix[8];
    const double sine_z = x_first ? matrix[1] : -matrix[4];
    const double about_x = std::atan2(sine_x, matrix[10]);
    return {.x = about_x,
            .y = std::atan2(sine_y, cosine_about_y(about_x, sine_x, matrix[10])),
            .z = std::atan2(sine_z, matrix[0])};
}

Vec3 geo_xform_point(Vec3 point, const Matrix& matrix) {
    return Vec3(turned(point, matrix) + row(matrix, 3));
}

Vec3 geo_xform_vector(Vec3 vector, const Matrix& matrix) {
    return Vec3(turned(vector, matrix));
}

Box geo_xform_box(const Box& box, const Matrix& matrix) {
    const Vec3d sides = box.max() - box.min();
    Vec3d low = turned(box.min(), matrix) + row(matrix, 3);
    Vec3d high = low;
    // Starts from the image of the minimum corner and lets negative edge components lower `low`
    // and the others raise `high`, which spares transforming eight corners. A 2 by 1 rectangle at
    // the origin, turned a quarter from x to y, spans x from -1 to 0 and y from 0 to 2.
    for (std::size_t side = 0; side < 3; ++side) {
        const Vec3d edge = sides[side] * row(matrix, side);
        for (std::size_t axis = 0; axis < 3; ++axis)
            (edge[axis] < 0 ? low : high)[axis] += edge[axis];
    }
    return box_of(std::array{Vec3(low), Vec3(high)});
}

// The tolerance follows `a` alone, so swapping the arguments can change a borderline result.
bool geo_equal(double a, double b) {
    if (std::abs(a) < millionth) return std::abs(b) < millionth;
    return std::abs(a - b) < std::abs(a) * millionth;
}

bool geo_matrix_equal(const Matrix& a, const Matrix& b) {
    return std::ranges::equal(a, b, geo_equal);
}

bool geo_equal2(const Box2& a, const Box2& b) {
    return same_limits(a.x, b.x) && same_limits(a.y, b.y);
}

bool geo_equal3(const Box& a, const Box& b) {
    return geo_equal2(a.xy(), b.xy()) && same_limits(a.z, b.z);
}

}  // namespace fravel::foundation
