/*
 * Adapts spans to the shared quicksort, which works on positions alone: one callback reads the key
 * at a position, the other swaps two positions.
 */
#include "support/containers/f3sort.hpp"

#include <cassert>
#include <utility>

#include "support/containers/quicksort.hpp"

namespace fravel::support {
namespace {

template <class Point>
void sort_along(std::span<Point> points, std::size_t axis) {
    // The whole point is swapped, so the other coordinates travel with the key.
    quicksort(
        points.size(), [&](std::size_t i) { return points[i][axis]; },
        [&](std::size_t i, std::size_t j) { std::swap(points[i], points[j]); });
}

}  // namespace

void f3sort(std::span<Vec3> points, std::size_t axis) {
    if (axis < 3) sort_along(points, axis);
}

void f2sort(std::span<Vec2> points, std::size_t axis) {
    if (axis < 2) sort_along(points, axis);
}

void triind(std::span<float> keys, std::span<int> companions) {
    assert(companions.size() >= keys.size());
    quicksort(
        keys.size(), [&](std::size_t i) { return keys[i]; },
        [&](std::size_t i, std::size_t j) {
            // Both spans must change together: keys 3, 1 with companions 7, 8 become 1, 3 with 8,
            // 7.
            std::swap(keys[i], keys[j]);
            std::swap(companions[i], companions[j]);
        });
}

}  // namespace fravel::support
