// The basis functions, and the points that they weigh together from poles. Nothing here allocates.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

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

/// The number of the knot that begins the span holding t, which lies between the first knot and the
/// last; the last belongs to the span before it. Nothing when all the knots are equal.
[[nodiscard]] std::optional<int> span_holding(std::span<const float> knots, double t);

/// Hands `work` the degrees of planes, conics and most free forms as constants, for which the loops
/// of `basnrb` unroll.
template <class Work>
[[nodiscard]] auto with_known_degree(int degree, Work work) {
    switch (degree) {
        case 1: return work(std::integral_constant<int, 1>());
        case 2: return work(std::integral_constant<int, 2>());
        case 3: return work(std::integral_constant<int, 3>());
        default: return work(degree);
    }
}

/// For each knot, the reciprocals of its differences from the `degree` knots after it: what
/// `basnrb` divides by, worked out once for the many points of a surface.
[[nodiscard]] std::vector<double> knot_reciprocals(std::span<const float> knots, int degree);

/// The degree + 1 B-splines that can be other than zero at t, for knots that fit their poles
/// (`knots_fit`). t is brought into the range that the poles cover. The search starts at the span
/// whose first pole is `hint`. `reciprocals`, when given, are the `knot_reciprocals` of these knots
/// and change nothing but the speed.
template <std::convertible_to<int> Degree>
[[nodiscard]] inline SplineBasis basnrb(std::span<const float> knots, Degree degree, double t,
                                        int hint = 0, std::span<const double> reciprocals = {}) {
    // Span i of these knots lies under the poles i to i + degree.
    const std::span<const float> inner = knots.subspan(degree, knots.size() - 2 * degree);
    t = std::clamp<double>(t, inner.front(), inner.back());
    if (hint + 2 < std::ssize(inner) && t >= inner[hint + 1]) ++hint;
    const bool hint_holds = hint + 1 < std::ssize(inner) && inner[hint] <= t && t < inner[hint + 1];
    const std::optional<int> span = hint_holds ? hint : span_holding(inner, t);

    const int count = degree + 1;
    SplineBasis basis;
    basis.first = span.value_or(0);
    basis.count = count;
    basis.values[0] = 1;
    if (!span) {  // A range without length leaves only the first pole.
        std::fill_n(basis.values.begin() + 1, count - 1, 0.0);
        return basis;
    }

    // Cox and de Boor's recursion, one degree after the other, in place.
    const float* const start = &inner[*span];
    const double* const worked_out =
        reciprocals.empty() ? nullptr : &reciprocals[static_cast<std::size_t>(*span) * degree];
#pragma GCC unroll 3
    for (int order = 1; order < count; ++order) {
        double carried = 0;
#pragma GCC unroll 3
        for (int i = 0; i < order; ++i) {
            const double low = start[i + 1 - order];
            const double high = start[i + 1];
            // The reciprocal does not wait for the values of the degree before.
            const double reciprocal =
                worked_out != nullptr ? worked_out[(degree + i + 1 - order) * degree + order - 1]
                                      : 1 / (high - low);
            const double share = basis.values[i] * reciprocal;
            basis.values[i] = carried + (high - t) * share;
            carried = (t - low) * share;
        }
        basis.values[order] = carried;
    }
    return basis;
}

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
