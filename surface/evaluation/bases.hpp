// The basis functions, and the points that they weigh together from poles. Nothing here allocates.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "foundation/space/vec.hpp"
#include "surface/shapes/curve.hpp"
#include "surface/shapes/range.hpp"

namespace fravel::surface {

/// The weights of up to `capacity` consecutive poles.
template <std::size_t capacity>
struct Basis {
    int first = 0;  ///< The pole that the first value belongs to.
    int count = 0;
    std::array<double, capacity> values;  ///< Only the first `count` are ever set.

    [[nodiscard]] std::span<const double> weights() const {
        return {values.data(), static_cast<std::size_t>(count)};
    }
};

using PolynomialBasis = Basis<max_polynomial_poles>;
using SplineBasis = Basis<max_nurbs_degree + 1>;

/// The `count` Bernstein polynomials of degree `count` - 1 at t.
[[nodiscard]] PolynomialBasis basbez(double t, int count);

/// The first `count` powers of t, from 1.
[[nodiscard]] PolynomialBasis baspui(double t, int count);

/// One row of a power-basis patch's weights: the first `count` powers of u times a power of v.
[[nodiscard]] PolynomialBasis baspuv(double u, int count, double power_of_v);

/// The point of a Bezier patch, from the basis of its second parameter: one weight for each row of
/// poles. A curve is a single row.
[[nodiscard]] Vec3d evbezr(std::span<const Vec3d> poles, double u,
                           std::span<const double> second_basis = std::array{1.0});

/// As `evbezr`, for the coefficients of a power-basis patch or curve.
[[nodiscard]] Vec3d evpuis(std::span<const Vec3d> coefficients, double u,
                           std::span<const double> second_basis = std::array{1.0});

/// The B-splines that are not zero at t, for knots that fit their poles (`knots_fit`). t is brought
/// into the range that the poles cover. The search starts with the span whose first pole is `hint`.
[[nodiscard]] SplineBasis basnrb(std::span<const float> knots, int degree, double t, int hint = 0);

/// NURBS poles added up: each point times its weight and its share, and those factors themselves.
struct WeightedSum {
    Vec3d point;
    double weight = 0;

    void add(double share, const WeightedPole& pole) {
        const double factor = share * pole.weight;
        point += factor * pole.point;
        weight += factor;
    }

    void add(double share, const WeightedSum& other) {
        point += share * other.point;
        weight += share * other.weight;
    }

    /// The point of a rational shape. Weights that cancel give none, which is fatal.
    [[nodiscard]] Vec3d mean() const {
        if (weight == 0) refuse_zero_weight();
        return point * (1 / weight);
    }

private:
    [[noreturn]] static void refuse_zero_weight();
};

/// `basnrb` of a curve.
[[nodiscard]] SplineBasis basbsc(const NurbsCurve& curve, double t);

/// The point of a NURBS curve from its basis. The weights count even when it is not rational.
[[nodiscard]] Vec3d evnurc(const NurbsCurve& curve, const SplineBasis& basis);

/// The two knots around t, which is first brought between the knots `low` and `high`.
[[nodiscard]] Range rchnoe(std::span<const float> knots, int low, int high, double t);

}  // namespace fravel::surface
