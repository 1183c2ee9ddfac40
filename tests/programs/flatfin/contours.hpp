// Closed contours for the tests of the contour engine.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/space/segment.hpp"
#include "tests/kit/regions.hpp"

namespace fravel::flatfin {

// Turns corner polygons into closed loops with a chosen turning sense, and builds simple polygons
// to feed them. A loop repeats its first point at the end, so reversing it keeps it closed; the
// signed area decides whether that is needed. The polygon must not be empty, as its first corner
// is read.
inline Polyline counter_clockwise(const kit::Polygon& polygon) {
    Polyline loop;
    for (const Vec2d corner : polygon) loop.push_back(Vec2(corner));
    loop.push_back(loop.front());
    if (signed_area(loop) < 0) std::ranges::reverse(loop);
    return loop;
}

inline Polyline clockwise(const kit::Polygon& polygon) {
    Polyline loop = counter_clockwise(polygon);
    std::ranges::reverse(loop);
    return loop;
}

inline kit::Polygon square(Vec2d low, double side) {
    return kit::rectangle(low, low + Vec2d(side, side));
}

/// A ring with waves of 20 points each, about 1 apart, that swell and fade along it.
inline kit::Polygon wavy_ring(int waves, double height) {
    const int count = 20 * waves;
    kit::Polygon ring;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        // A circle of circumference count has this radius: 2 waves give 40 points and a radius of
        // about 6.4. The swell factor scales height by 0.5 to 1.5.
        const double radius = count / (2 * std::numbers::pi) +
                              height * (1 + std::sin(3 * angle) / 2) * std::sin(waves * angle);
        ring.push_back(radius * Vec2d(std::cos(angle), std::sin(angle)));
    }
    return ring;
}

inline double distance_to_polyline(const Polyline& line, Vec2d point) {
    double least = 1e9;
    for (std::size_t i = 1; i < line.size(); ++i) {
        least = std::min(least, Segment2{line[i - 1], line[i]}.distance_to(point));
    }
    return least;
}

}  // namespace fravel::flatfin
