#include "surface/geometry/point_counts.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "surface/geometry/primitives.hpp"

namespace fravel::surface {
namespace {

/// A curve with a larger radius counts as straight.
constexpr double straight_above = 90000;

/// The chord whose sagitta is the tolerance, on a radius kept within reason.
double chord_for(double radius, double tolerance) {
    const double r = std::clamp(radius, 0.3, 9000.0);
    const double sagitta = std::min(tolerance, r);
    return 2 * std::sqrt(sagitta * (2 * r - sagitta));
}

double step_in_space(double radius, double tolerance) {
    constexpr double straight_step = 20;
    constexpr double least_step = 0.02;
    if (radius > straight_above) return straight_step;
    return std::max(chord_for(radius, tolerance), least_step);
}

/// The whole part of a count, which absurd samples must not carry beyond an `int`.
int whole_count(double count) {
    constexpr int most = 1000000 - 2;
    return count < most ? static_cast<int>(count) : most;
}

}  // namespace

PointCount nbptcr(std::span<const Vec3> samples, double tolerance) {
    assert(samples.size() >= 3);
    constexpr double large_radius = 50;
    constexpr double loop_length = 0.01;
    const std::size_t intervals = samples.size() - 1;

    double least_radius = straight_radius;
    double busiest = 0;  // The most steps that one interval needs.
    double before = distance(samples[0], samples[1]);
    double total = before;
    for (std::size_t i = 1; i < intervals; ++i) {
        const double radius = ray3pt(samples[i - 1], samples[i], samples[i + 1]);
        const double step =
            step_in_space(radius, radius > large_radius ? tolerance / 4 : tolerance);
        const double after = distance(samples[i], samples[i + 1]);
        least_radius = std::min(least_radius, radius);
        busiest = std::max(busiest, (before + after) / 2 / step);
        total += after;
        before = after;
    }

    const int count = std::max(whole_count(total / step_in_space(least_radius, tolerance)) + 2,
                               whole_count(busiest * static_cast<double>(intervals)));
    const bool is_loop = count == 2 && total / 2 > distance(samples[0], samples[intervals - 1]);
    return {count, is_loop ? std::min(total, loop_length) : total};
}

int nbptuv(std::span<const Vec2> samples, double length, double v_aspect, double tolerance) {
    constexpr double shortest_in_space = 0.1;
    constexpr double shortest_in_plane = 0.001;
    constexpr double straight_step = 20000;
    constexpr double least_step = 0.2;
    if (length < shortest_in_space) return 0;

    // Every sample but the last has its v scaled, as the established counts are taken. Where the
    // ranges differ, the last interval turns aside, and the sharper its turn the more points.
    const std::size_t last = samples.size() - 1;
    const auto sample = [&](std::size_t i) {
        return Vec3d(samples[i].x, i < last ? samples[i].y * v_aspect : samples[i].y, 0);
    };
    double plane_length = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        plane_length += distance(sample(i - 1), sample(i));
    if (plane_length < shortest_in_plane) return 0;

    const double stretch = length / plane_length;
    double radius = straight_radius;
    for (std::size_t i = 2; i < samples.size(); ++i) {
        radius = std::min(
            radius, ray3pt(stretch * sample(i - 2), stretch * sample(i - 1), stretch * sample(i)));
    }
    const double step = radius > straight_above
                            ? straight_step
                            : std::max(chord_for(radius, tolerance), least_step);
    return whole_count(length / step) + 1;
}

}  // namespace fravel::surface
