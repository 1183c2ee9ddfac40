/*
 * Tests knot vectors against a degree and a pole count, and clamps their ends in place.
 */
#include "surface/shapes/curve.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace fravel::surface {

bool knots_fit(std::span<const float> knots, int degree, int pole_count) {
    // Degree 3 with 4 poles needs 8 knots. Finiteness is tested before order, since NaN would make
    // the sort test meaningless.
    return degree >= 0 && degree <= max_nurbs_degree && pole_count > degree &&
           std::ssize(knots) == std::int64_t{pole_count} + degree + 1 &&
           std::ranges::all_of(knots, [](float knot) { return std::isfinite(knot); }) &&
           std::ranges::is_sorted(knots);
}

void clamp_end_knots(std::span<float> knots, int degree) {
    constexpr std::array uniform_start{-3.0F, -2.0F, -1.0F, 0.0F};
    if (knots.size() >= uniform_start.size() &&
        std::ranges::equal(knots.first(uniform_start.size()), uniform_start)) {
        return;
    }
    if (degree < 0 || degree >= std::ssize(knots)) return;

    // With degree 2, the knots 0 1 2 3 4 5 become 2 2 2 3 3 3.
    const std::span<float> head = knots.first(degree + 1);
    std::ranges::fill(head, float{head.back()});
    const std::span<float> tail = knots.last(degree + 1);
    std::ranges::fill(tail, float{tail.front()});
}

}  // namespace fravel::surface
