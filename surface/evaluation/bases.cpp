/*
 * Turns a parameter into weights for poles and adds the poles up with them, for Bezier,
 * power-basis and NURBS shapes. For patches, a basis in u weighs the poles of each row, and the
 * caller's second basis weighs the rows. The knot functions find the span around a parameter and
 * prepare the divisors that `basnrb` uses.
 */
#include "surface/evaluation/bases.hpp"

#include <algorithm>
#include <cassert>
#include <optional>

#include "support/run/errfuns.hpp"

namespace fravel::surface {
namespace {

// The weights set the length of the sum, so `poles` may run on past it, as it does when a caller
// passes the rest of a patch.
Vec3d weighted_sum(std::span<const Vec3d> poles, std::span<const double> weights) {
    Vec3d sum;
    for (std::size_t i = 0; i < weights.size(); ++i) sum += weights[i] * poles[i];
    return sum;
}

}  // namespace

PolynomialBasis basbez(double t, int count) {
    // The values live in an array of fixed size, and this check vanishes under NDEBUG, so callers
    // must keep to the limit themselves.
    assert(count <= max_polynomial_poles);
    PolynomialBasis basis;
    basis.count = count;
    basis.values[0] = 1;
    // Each turn raises the degree by one in place, with `carried` holding the share that moves to
    // the next value. At t = 0.25 and count 3 the values go from 1 to 0.75, 0.25 and then to
    // 0.5625, 0.375, 0.0625.
    for (int degree = 1; degree < count; ++degree) {
        double carried = 0;
        for (int i = 0; i < degree; ++i) {
            const double value = basis.values[i];
            basis.values[i] = carried + (1 - t) * value;
            carried = t * value;
        }
        basis.values[degree] = carried;
    }
    return basis;
}

PolynomialBasis baspui(double t, int count) {
    return baspuv(t, count, 1);
}

PolynomialBasis baspuv(double u, int count, double power_of_v) {
    assert(count <= max_polynomial_poles);
    PolynomialBasis basis;
    basis.count = count;
    basis.values[0] = power_of_v;
    for (int i = 1; i < count; ++i) basis.values[i] = basis.values[i - 1] * u;
    return basis;
}

Vec3d evbezr(std::span<const Vec3d> poles, double u, std::span<const double> second_basis) {
    // `second_basis` must not be empty, and its size must divide the number of poles: 12 poles and
    // 3 weights make rows of 4.
    const std::size_t row_length = poles.size() / second_basis.size();
    const PolynomialBasis basis = basbez(u, static_cast<int>(row_length));
    Vec3d point;
    for (std::size_t row = 0; row < second_basis.size(); ++row) {
        point += second_basis[row] * weighted_sum(poles.subspan(row * row_length), basis.weights());
    }
    return point;
}

Vec3d evpuis(std::span<const Vec3d> coefficients, double u, std::span<const double> second_basis) {
    const std::size_t row_length = coefficients.size() / second_basis.size();
    Vec3d point;
    for (std::size_t row = 0; row < second_basis.size(); ++row) {
        // The row's weight is the first value of the basis and so is carried into each power: u =
        // 2 and a weight of 3 give 3, 6, 12, 24.
        const PolynomialBasis basis = baspuv(u, static_cast<int>(row_length), second_basis[row]);
        point += weighted_sum(coefficients.subspan(row * row_length), basis.weights());
    }
    return point;
}

std::optional<int> span_holding(std::span<const float> knots, double t) {
    // In the knots 0 0 1 2 2, t = 0 gives knot 1, the last of the equal ones, and t = 1 gives knot
    // 2. At t = 2 an upper bound would run off the end, so the search looks for the first knot
    // equal to the last and again gives knot 2.
    const auto after = t < knots.back() ? std::ranges::upper_bound(knots, t)
                                        : std::ranges::lower_bound(knots, knots.back());
    if (after == knots.begin()) return std::nullopt;
    return static_cast<int>(after - knots.begin()) - 1;
}

std::vector<double> knot_reciprocals(std::span<const float> knots, int degree) {
    std::vector<double> reciprocals(knots.size() * degree);
    for (std::size_t first = 0; first < knots.size(); ++first) {
        for (int order = 1; order <= degree && first + order < knots.size(); ++order) {
            // Equal knots give an infinite entry. `basnrb` does not read it, because the two knots
            // it divides by always enclose a span that has length.
            reciprocals[(first * degree) + order - 1] =
                1 / (double{knots[first + order]} - knots[first]);
        }
    }
    return reciprocals;
}

SplineBasis basbsc(const NurbsCurve& curve, double t) {
    return basnrb(curve.knots, curve.degree, t);
}

Vec3d evnurc(const NurbsCurve& curve, const SplineBasis& basis) {
    WeightedSum sum;
    for (int i = 0; i < basis.count; ++i) sum.add(basis.values[i], curve.poles[basis.first + i]);
    return curve.rational ? sum.mean() : sum.point;
}

void WeightedSum::refuse_zero_weight() {
    support::errfat("srfeval", "NURBS weights sum to zero");
}

Range rchnoe(std::span<const float> knots, int low, int high, double t) {
    // `high` is included, hence the + 1. With knots 0 1 2 3, low 1 and high 3, t = 0.2 is raised
    // to 1 and the result is 1 to 2.
    const std::span<const float> searched = knots.subspan(low, high - low + 1);
    const std::optional<int> span =
        span_holding(searched, std::clamp<double>(t, searched.front(), searched.back()));
    if (!span) return {searched.front(), searched.back()};
    return {searched[*span], searched[*span + 1]};
}

}  // namespace fravel::surface
