// Points and vectors. Reals are stored as `float` (`Vec2`, `Vec3`) and computed in `double`
// (`Vec2d`, `Vec3d`): all arithmetic here takes either and yields `double`. Widening is implicit;
// rounding back for storage is written out, as in `Vec3(a + 0.5 * (b - a))`.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <vector>

namespace fravel {

template <std::floating_point Real>
struct BasicVec2 {
    Real x = 0;
    Real y = 0;

    constexpr BasicVec2() = default;
    constexpr BasicVec2(double x_value, double y_value)
        : x(static_cast<Real>(x_value)), y(static_cast<Real>(y_value)) {}

    template <class Other>
    constexpr explicit(sizeof(Other) > sizeof(Real)) BasicVec2(BasicVec2<Other> other)
        : BasicVec2(other.x, other.y) {}

    /// The coordinate along axis 0 or 1.
    constexpr Real operator[](std::size_t axis) const { return axis == 0 ? x : y; }
    constexpr Real& operator[](std::size_t axis) { return axis == 0 ? x : y; }

    friend constexpr bool operator==(BasicVec2, BasicVec2) = default;
};

template <std::floating_point Real>
struct BasicVec3 {
    Real x = 0;
    Real y = 0;
    Real z = 0;

    constexpr BasicVec3() = default;
    constexpr BasicVec3(double x_value, double y_value, double z_value)
        : x(static_cast<Real>(x_value)),
          y(static_cast<Real>(y_value)),
          z(static_cast<Real>(z_value)) {}
    constexpr BasicVec3(BasicVec2<double> plan, double height)
        : BasicVec3(plan.x, plan.y, height) {}

    template <class Other>
    constexpr explicit(sizeof(Other) > sizeof(Real)) BasicVec3(BasicVec3<Other> other)
        : BasicVec3(other.x, other.y, other.z) {}

    /// The point seen from above.
    [[nodiscard]] constexpr BasicVec2<Real> xy() const { return {x, y}; }

    /// The coordinate along axis 0, 1 or 2.
    constexpr Real operator[](std::size_t axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr Real& operator[](std::size_t axis) { return axis == 0 ? x : axis == 1 ? y : z; }

    friend constexpr bool operator==(BasicVec3, BasicVec3) = default;
};

using Vec2 = BasicVec2<float>;
using Vec2d = BasicVec2<double>;
using Vec3 = BasicVec3<float>;
using Vec3d = BasicVec3<double>;

/// Points joined in order; a closed one repeats its first point at its end.
using Polyline = std::vector<Vec2>;
using Polyline3 = std::vector<Vec3>;

// clang-format off
constexpr Vec2d operator+(Vec2d a, Vec2d b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2d operator-(Vec2d a, Vec2d b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2d operator-(Vec2d v) { return {-v.x, -v.y}; }
constexpr Vec2d operator*(double k, Vec2d v) { return {k * v.x, k * v.y}; }
constexpr Vec2d operator*(Vec2d v, double k) { return k * v; }
constexpr Vec2d operator/(Vec2d v, double k) { return {v.x / k, v.y / k}; }
constexpr Vec2d& operator+=(Vec2d& a, Vec2d b) { return a = a + b; }
constexpr Vec2d& operator-=(Vec2d& a, Vec2d b) { return a = a - b; }

constexpr Vec3d operator+(Vec3d a, Vec3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3d operator-(Vec3d a, Vec3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3d operator-(Vec3d v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3d operator*(double k, Vec3d v) { return {k * v.x, k * v.y, k * v.z}; }
constexpr Vec3d operator*(Vec3d v, double k) { return k * v; }
constexpr Vec3d operator/(Vec3d v, double k) { return {v.x / k, v.y / k, v.z / k}; }
constexpr Vec3d& operator+=(Vec3d& a, Vec3d b) { return a = a + b; }
constexpr Vec3d& operator-=(Vec3d& a, Vec3d b) { return a = a - b; }

constexpr double dot(Vec2d a, Vec2d b) { return a.x * b.x + a.y * b.y; }
constexpr double dot(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// Positive when `b` points to the left of `a`.
constexpr double cross(Vec2d a, Vec2d b) { return a.x * b.y - a.y * b.x; }
constexpr Vec3d cross(Vec3d a, Vec3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// The vector turned a quarter counter-clockwise.
constexpr Vec2d turned_left(Vec2d v) { return {-v.y, v.x}; }

inline double length(Vec2d v) { return std::sqrt(dot(v, v)); }
inline double length(Vec3d v) { return std::sqrt(dot(v, v)); }
inline double distance(Vec2d a, Vec2d b) { return length(b - a); }
inline double distance(Vec3d a, Vec3d b) { return length(b - a); }
constexpr double distance_squared(Vec2d a, Vec2d b) { return dot(b - a, b - a); }
constexpr double distance_squared(Vec3d a, Vec3d b) { return dot(b - a, b - a); }

/// The point at the fraction `t` of the way from `a` to `b`.
constexpr Vec2d lerp(Vec2d a, Vec2d b, double t) { return a + t * (b - a); }
constexpr Vec3d lerp(Vec3d a, Vec3d b, double t) { return a + t * (b - a); }

inline bool is_finite(Vec2d v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool is_finite(Vec3d v) { return is_finite(v.xy()) && std::isfinite(v.z); }
// clang-format on

}  // namespace fravel
