/*
 * Decides how a piece is sampled and then refines the sample. choose_form weighs the counts that
 * the offset asks for against the plain ones, and with_even_cells evens out the cell lengths.
 * refined_grid samples the whole piece anew in each round, measures it with deviation_of and
 * raises the counts until the cells are flat enough or both directions are exhausted.
 */
#include "programs/facetmk/sampling/refinement.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/io/list_directed.hpp"
#include "surface/geometry/primitives.hpp"

namespace fravel::facetmk {
namespace {

constexpr int most_lines = 195;

/// Whether the lines of a direction close up, as they do towards a pole.
bool tapers(double shortest, double longest) {
    constexpr double collapsed = 0.05;
    constexpr double largest_spread = 20;
    // A shortest line of exactly `collapsed` meets neither rule: the spread counts only above it.
    if (shortest < collapsed) return true;
    // A shortest line of 0.5 tapers with a longest of 11, since 11 exceeds 20 * 0.5 = 10.
    return shortest > collapsed && longest > largest_spread * shortest;
}

/// How many times as many points the offset radius asks for.
std::int64_t count_ratio(const Density& density) {
    // Must stay above largest_ratio in choose_form, so that returning it selects facettes.
    constexpr std::int64_t unfit_for_grid = 1000;
    constexpr std::int64_t largest_surplus = 1000;
    if (tapers(density.shortest.u, density.longest.u) ||
        tapers(density.shortest.v, density.longest.v)) {
        return unfit_for_grid;
    }
    // The products are formed in 64 bits, so large int counts do not overflow. The plain counts
    // must not be zero, as their product is a divisor.
    const std::int64_t grid = std::int64_t{density.grid.u} * density.grid.v;
    const std::int64_t plain = std::int64_t{density.plain.u} * density.plain.v;
    const std::int64_t ratio = grid / plain;
    // A grid of 60 x 60 against 40 x 40 has 2000 points more and a ratio of 2, so it is unfit. One
    // of 30 x 30 against 10 x 10 has only 800 more and keeps its ratio of 9.
    return grid - plain > largest_surplus && ratio >= 2 ? unfit_for_grid : ratio;
}

// Never lowers a count. With 5 lines on a length of 200 and other cells of 4, the cell becomes 10
// and the count 20. Counts up to 3 stay as they are.
int divided_like(int count, double length, double other_cell) {
    constexpr double shortest_cell = 10;
    const double cell = std::max(other_cell, shortest_cell);
    return count > 3 && length / count > cell ? static_cast<int>(length / cell) : count;
}

/// Whether a direction has a line to every millimetre, or all the lines that it may have.
bool is_exhausted(int count, double length) {
    return count >= most_lines || length <= count;
}

// The deviation shrinks roughly with the square of the cell size, hence the root. For a deviation
// of 0.05 and a precision of 0.005 the factor is about 3.16, which takes 10 lines on a length of
// 100 to 31 + 2 = 33.
Counts raised(Counts counts, double deviation, const RefinementGoal& goal) {
    constexpr double largest_factor = 4;
    constexpr int largest_growth = 30;
    constexpr int dense = 150;
    const double factor = goal.precision > 0
                              ? std::min(std::sqrt(deviation / goal.precision), largest_factor)
                              : largest_factor;
    const int addend = counts.u > dense || counts.v > dense ? 10 : 2;
    const auto raise = [&](int count, double length) {
        // Past this line the count grows by at least 2, even with a factor of one, because the
        // length exceeds it. The loop in refined_grid needs that growth to come to an end.
        if (length <= count) return count;
        return std::min({static_cast<int>(count * factor) + addend, count + largest_growth,
                         static_cast<int>(length + 2)});
    };
    return {raise(counts.u, goal.longest.u), raise(counts.v, goal.longest.v)};
}

}  // namespace

FormChoice choose_form(const Density& density, const Settings& settings) {
    constexpr std::int64_t largest_ratio = 12;
    const std::int64_t ratio = count_ratio(density);
    const bool as_facettes = ratio > largest_ratio || settings.forced_facets;
    if (settings.debug_lines) {
        platform::console_list(as_facettes ? "facettes" : "**pas facettes", static_cast<int>(ratio),
                               density.grid.u, density.grid.v, density.plain.u, density.plain.v);
        const Vec2 shortest(density.shortest.u, density.shortest.v);
        const Vec2 longest(density.longest.u, density.longest.v);
        platform::console_list(shortest.x, shortest.y, longest.x, longest.y);
    }
    return as_facettes ? FormChoice{Form::facettes, density.plain}
                       : FormChoice{Form::grid, density.grid};
}

Counts with_even_cells(Counts counts, Lengths shortest) {
    // Both calls use the counts passed in, so the result for u does not influence the one for v.
    return {divided_like(counts.u, shortest.u, shortest.v / counts.v),
            divided_like(counts.v, shortest.v, shortest.u / counts.u)};
}

double deviation_of(const Grid& grid) {
    double largest = 0;
    for (int j = 1; j < grid.nv(); ++j) {
        for (int i = 1; i < grid.nu(); ++i) {
            const surface::Triangle three{grid.point(i - 1, j - 1), grid.point(i, j - 1),
                                          grid.point(i - 1, j)};
            const Vec3d diagonal = grid.point(i, j) - three.a;

            // Most cells set no record, which shows without a root.
            const Vec3d across = cross(three.b - three.a, three.c - three.a);
            const double volume = dot(across, diagonal);
            // The volume divided by the length of `across` is the height of the fourth corner
            // above the plane, so this compares squared heights. A triangle without area gives 0
            // <= 0 and is skipped as well.
            if (volume * volume <= largest * largest * dot(across, across)) continue;

            if (const auto normal = surface::nortrs(three)) {
                largest = std::max(largest, std::abs(dot(normal->direction, diagonal)));
            }
        }
    }
    return largest;
}

Grid refined_grid(surface::CurrentSurface& surface, const surface::ParameterBox& box, Counts counts,
                  const RefinementGoal& goal) {
    while (true) {
        // raised can go past the limit, from 190 to 220 for example, so the cap comes before the
        // sampling.
        counts = {std::min(counts.u, most_lines), std::min(counts.v, most_lines)};
        Grid grid(surface, box, counts);
        const double deviation = deviation_of(grid);
        if (goal.debug_lines) {
            const Vec2 longest(goal.longest.u, goal.longest.v);
            platform::console_list("dfac", static_cast<float>(deviation), counts.u, counts.v,
                                   longest.x, longest.y);
        }
        // With a precision of zero the first test never holds, and only exhausted counts end the
        // loop. One exhausted direction is not enough, as the other may still flatten the cells.
        if (deviation < goal.precision ||
            (is_exhausted(counts.u, goal.longest.u) && is_exhausted(counts.v, goal.longest.v))) {
            return grid;
        }
        counts = raised(counts, deviation, goal);
    }
}

}  // namespace fravel::facetmk
