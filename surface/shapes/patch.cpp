#include "surface/shapes/patch.hpp"

#include <algorithm>
#include <cmath>

namespace fravel::surface {
namespace {

double largest_coordinate(Vec3d point) {
    return std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)});
}

/// Bounds on the absolute values of the power basis from 0 to `end`.
std::vector<double> powers_up_to(double end, int count) {
    std::vector<double> powers(count, 1);
    for (int i = 1; i < count; ++i) powers[i] = powers[i - 1] * end;
    return powers;
}

/// A bound on the sum of the absolute values of the Bernstein basis from 0 to `end`: within 0 to 1
/// the basis is a partition of unity; beyond, each of t and 1 - t is at most `end`.
double bernstein_growth(double end, int count) {
    return end <= 1 ? 1 : std::pow(2 * end, count - 1);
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

double reach(const Patch& patch, Vec2d ends) {
    if (is_bezier(patch.type)) {
        double largest = 0;
        for (const Vec3d pole : patch.poles) largest = std::max(largest, largest_coordinate(pole));
        return largest * bernstein_growth(ends.x, patch.first_count) *
               bernstein_growth(ends.y, patch.second_count);
    }
    const std::vector<double> first = powers_up_to(ends.x, patch.first_count);
    const std::vector<double> second = powers_up_to(ends.y, patch.second_count);
    double sum = 0;
    for (int j = 0; j < patch.second_count; ++j) {
        for (int i = 0; i < patch.first_count; ++i) {
            sum += first[i] * second[j] * largest_coordinate(patch.pole(i, j));
        }
    }
    return sum;
}

}  // namespace fravel::surface
