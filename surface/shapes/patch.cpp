#include "surface/shapes/patch.hpp"

#include <algorithm>
#include <cmath>

namespace fravel::surface {
namespace {

double largest_coordinate(Vec3d point) {
    return std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)});
}

/// Bounds on the absolute values of the power basis over the range.
std::vector<double> power_bounds(Range range, int count) {
    const double farthest = std::max(std::abs(range.start), std::abs(range.end));
    std::vector<double> bounds(count, 1);
    for (int i = 1; i < count; ++i) bounds[i] = bounds[i - 1] * farthest;
    return bounds;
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
    const std::vector<double> first = power_bounds(domain.u, patch.first_count);
    const std::vector<double> second = power_bounds(domain.v, patch.second_count);
    double sum = 0;
    for (int j = 0; j < patch.second_count; ++j) {
        for (int i = 0; i < patch.first_count; ++i) {
            sum += first[i] * second[j] * largest_coordinate(patch.pole(i, j));
        }
    }
    return sum;
}

}  // namespace fravel::surface
