#include "surface/shapes/patch.hpp"

#include <algorithm>
#include <cmath>

namespace fravel::surface {
namespace {

double largest_coordinate(Vec3d point) {
    return std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)});
}

/// The Bernstein coefficients, over the range, of the polynomial with these power coefficients.
std::vector<Vec3d> bernstein_over(std::vector<Vec3d> coefficients, Range range) {
    const std::size_t degree = coefficients.size() - 1;
    // A Taylor shift to the start of the range, then its length as the unit.
    for (std::size_t round = 0; round < degree; ++round) {
        for (std::size_t i = degree; i-- > round;) {
            coefficients[i] += double{range.start} * coefficients[i + 1];
        }
    }
    double power = 1;
    for (Vec3d& coefficient : coefficients) {
        coefficient = power * coefficient;
        power *= range.span();
    }
    // b(k) is the sum over i up to k of C(k, i) / C(degree, i) c(i).
    std::vector<Vec3d> bernstein(coefficients.size(), coefficients.front());
    for (std::size_t k = 1; k <= degree; ++k) {
        double ratio = 1;
        for (std::size_t i = 1; i <= k; ++i) {
            ratio *= static_cast<double>(k - i + 1) / static_cast<double>(degree - i + 1);
            bernstein[k] += ratio * coefficients[i];
        }
    }
    return bernstein;
}

/// The patch with each row along its first parameter in Bernstein form over the range, transposed.
Patch rows_over(const Patch& patch, Range range) {
    Patch converted = patch;
    for (auto row = converted.poles.begin(); row != converted.poles.end();
         row += patch.first_count) {
        std::ranges::copy(bernstein_over({row, row + patch.first_count}, range), row);
    }
    return transposed(converted);
}

/// A bound on the sum of the absolute values of the Bernstein basis over the range: from 0 to 1 the
/// basis is a partition of unity; elsewhere the sum is (|t| + |1 - t|) to the degree, which is
/// largest at an end of the range.
double bernstein_bound(Range range, int count) {
    const Range ascending = range.ascending();
    if (ascending.start >= 0 && ascending.end <= 1) return 1;
    const auto sum = [](double t) { return std::abs(t) + std::abs(1 - t); };
    return std::pow(std::max(sum(range.start), sum(range.end)), count - 1);
}

}  // namespace

Patch transposed(const Patch& patch) {
    Patch result{patch.type, patch.second_count, patch.first_count};
    result.poles.reserve(patch.poles.size());
    for (int first = 0; first < patch.first_count; ++first) {
        for (int second = 0; second < patch.second_count; ++second) {
            result.poles.push_back(patch.pole(first, second));
        }
    }
    return result;
}

double reach(const Patch& patch, const ParameterBox& domain) {
    if (is_bezier(patch.type)) {
        double largest = 0;
        for (const Vec3d pole : patch.poles) largest = std::max(largest, largest_coordinate(pole));
        return largest * bernstein_bound(domain.u, patch.first_count) *
               bernstein_bound(domain.v, patch.second_count);
    }
    // Over the domain the patch lies in the hull of its Bernstein coefficients there, however far
    // the domain is from 0.
    const Patch hull = rows_over(rows_over(patch, domain.u), domain.v);
    double largest = 0;
    for (const Vec3d coefficient : hull.poles) {
        if (!is_finite(coefficient)) return HUGE_VAL;
        largest = std::max(largest, largest_coordinate(coefficient));
    }
    return largest;
}

}  // namespace fravel::surface
