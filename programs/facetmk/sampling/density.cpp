/*
 * Turns a coarse sample of a piece into the numbers of points that finer grids need. density_of
 * measures each row and column as a length and a smallest radius, nbptsf and nbptfa convert those
 * into counts through the chord that stays within the precision, and Demand keeps the highest
 * count of each direction. The sample must have the size that echsrf gives it, as the loops rely
 * on it.
 */
#include "programs/facetmk/sampling/density.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/space/separator.hpp"
#include "surface/geometry/primitives.hpp"

namespace fravel::facetmk {
namespace {

constexpr int sample_size = 11;

constexpr double shortest_line = 0.02;
constexpr double least_radius = 0.3;
constexpr double flat_radius = 200000;
constexpr double flat_step = 200;

/// The chord that strays from its circle by the sagitta, or by the radius at most.
double chord_of(double radius, double sagitta) {
    // Without the limit, a sagitta above twice the radius would put a negative number under the
    // root. For radius 10 and sagitta 0.01 the chord is 2 * sqrt(0.01 * 19.99), about 0.89.
    sagitta = std::min(sagitta, radius);
    return 2 * std::sqrt(sagitta * (2 * radius - sagitta));
}

// Adds one for the dropped fraction and one because points outnumber spaces: length 10 at step 4
// gives 2 + 2 = 4 points, whose spaces of 3.33 stay below the step.
int point_count(double length, double step) {
    return static_cast<int>(length / step) + 2;
}

double precision_at(double radius, const Settings& settings) {
    const double given = settings.piece_precisions().preci;
    if (settings.display_only) return given;
    // The bounds are exclusive: a radius of 100 still gets 0.005, and one of 20 gets 0.01.
    const double own = radius > 10000 ? 0.02 : radius > 100 ? 0.002 : radius > 20 ? 0.005 : 0.01;
    return settings.high_precision ? std::min(own, given) : own;
}

template <class PointAt>
SampleLine measure_line(PointAt point) {
    SampleLine line{.radius = surface::straight_radius};
    for (int k = 1; k < sample_size; ++k) line.length += distance(point(k - 1), point(k));
    // Each three neighbouring points give a radius, nine in all, and the tightest one counts.
    for (int k = 2; k < sample_size; ++k) {
        line.radius = std::min(line.radius, surface::ray3pt(point(k - 2), point(k - 1), point(k)));
    }
    return line;
}

/// What the lines of one direction ask for.
struct Demand {
    double shortest = std::numeric_limits<double>::max();
    double longest = 0;
    // The starting values are the least counts, so the 0 of a very short line changes nothing.
    int grid = 3;
    int plain = 2;
    int facet = 2;

    void include(SampleLine line, const Settings& settings) {
        shortest = std::min(shortest, line.length);
        longest = std::max(longest, line.length);
        grid = std::max(grid, nbptsf(line, settings, Chords::with_offset_radius));
        plain = std::max(plain, nbptsf(line, settings, Chords::plain));
        facet = std::max(facet, nbptfa(line, settings.piece_precisions().precifa));
    }
};

// Rounds an even count up: 4 becomes 5, while 5 stays.
int made_odd(int count) {
    return count / 2 * 2 + 1;
}

}  // namespace

Grid echsrf(surface::CurrentSurface& surface, const surface::ParameterBox& box,
            const std::function<void(Vec3d)>& check) {
    const auto is_in_reach = [](Vec3d point) {
        return std::abs(point.x) <= separator_threshold &&
               std::abs(point.y) <= separator_threshold && std::abs(point.z) <= separator_threshold;
    };
    Grid sample(surface, box, {sample_size, sample_size});
    // Has to see the points before collapse replaces them.
    if (check) std::ranges::for_each(sample.points(), check);
    // A NaN fails every comparison and so collapses the sample too. All lengths are then 0, which
    // makes is_negligible true.
    if (!std::ranges::all_of(sample.points(), is_in_reach)) sample.collapse();
    return sample;
}

int nbptsf(SampleLine line, const Settings& settings, Chords chords) {
    constexpr double largest_radius = 50000;
    constexpr double offset_radius = 25;
    constexpr double least_step = 0.05;
    if (line.length < shortest_line) return 0;
    if (line.radius >= flat_radius) return point_count(line.length, flat_step);

    const double precision = precision_at(line.radius, settings);
    const double radius = std::clamp(line.radius, least_radius, largest_radius);
    double step = chord_of(radius, precision);
    if (chords == Chords::with_offset_radius) {
        const double outer = radius + offset_radius;
        // The chord at the outer radius is scaled back to the line itself. For radius 25 and
        // precision 0.005 the plain step is about 1.0; the outer radius 50 allows 1.41, which
        // shrinks by 25 / 50 to 0.71.
        step = std::min(step, chord_of(outer, precision) * radius / outer);
    }
    return point_count(line.length, std::max(step, least_step));
}

int nbptfa(SampleLine line, double precifa) {
    constexpr double least_step = 0.2;
    constexpr double longest_step = 50;
    if (line.length < shortest_line) return 0;
    if (line.radius >= flat_radius) return point_count(line.length, flat_step);

    const double step = chord_of(std::max(line.radius, least_radius), precifa);
    return point_count(line.length, std::clamp(step, least_step, longest_step));
}

bool Density::is_negligible() const {
    constexpr double least_width = 0.05;
    return longest.u < least_width || longest.v < least_width;
}

Density density_of(const Grid& sample, const Settings& settings) {
    Demand u;
    Demand v;
    for (int line = 0; line < sample_size; ++line) {
        u.include(measure_line([&](int i) { return sample.point(i, line); }), settings);
        v.include(measure_line([&](int j) { return sample.point(line, j); }), settings);
    }
    return {.shortest = {u.shortest, v.shortest},
            .longest = {u.longest, v.longest},
            .grid = {u.grid, v.grid},
            .plain = {u.plain, v.plain},
            .facet = {made_odd(u.facet), made_odd(v.facet)}};
}

}  // namespace fravel::facetmk
