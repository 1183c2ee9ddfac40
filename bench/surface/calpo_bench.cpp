/*
 * Times calpo on grids of points over NURBS surfaces, against a textbook evaluation and against
 * itself on a surface with a hundred times the poles. It also requires that evaluation allocates
 * no memory. For that the global operator new is replaced for the whole program by one that
 * counts, and the count is compared before and after an untimed grid. Small and large surface
 * share one CurrentSurface, so the order of load, count and time matters.
 */
#include <cstdlib>
#include <new>

#include "bench/kit/bench.hpp"
#include "surface/evaluation/calpo.hpp"
#include "tests/kit/loaded_shapes.hpp"
#include "tests/kit/scratch.hpp"

namespace {

// Counts the allocations of the whole program, set-up included, so a difference between two
// readings is what has meaning.
long allocations = 0;

}  // namespace

// The standard array form calls this one, so arrays are counted too. The memory comes from malloc,
// which is why both forms of delete below must give it back with free.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

// Compilers may call this sized form when they know the type, so it is replaced along with the
// plain one.
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace fravel::surface {
namespace {

/// Visits many grids of 200 by 200 points, row by row.
template <class PointAt>
void sample_grids(int grids, PointAt point_at) {
    // Both ends are visited: 199 intervals make 200 points, with parameters from 0 to 1.
    constexpr int intervals = 199;
    for (int grid = 0; grid < grids; ++grid) {
        for (int j = 0; j <= intervals; ++j) {
            for (int i = 0; i <= intervals; ++i) {
                benchmark::DoNotOptimize(point_at(i * (1.0 / intervals), j * (1.0 / intervals)));
            }
        }
    }
}

// One run is 25 grids of 40,000 points, a million evaluations.
template <class PointAt>
double grid_seconds(PointAt point_at) {
    return bench::seconds([&] { sample_grids(25, point_at); }, 9);
}

FRAVEL_BENCH(calpo) {
    const kit::Scratch scratch;
    const kit::Nurbs small = kit::nurbs_hills(10, 10, 3, 3, {100, 80, 9});
    const kit::Nurbs large = kit::nurbs_hills(100, 100, 3, 3, {100, 80, 9});
    CurrentSurface surface;
    const auto ours = [&](double u, double v) { return surface.calpo(u, v); };

    // Allocations are counted apart, on the first points after each load, so that the counting
    // does not slow the points that are timed.
    long allocated = 0;
    // Called straight after a load, so anything that calpo sets up on its first call for a surface
    // falls within the count. The counts of both surfaces add up in allocated.
    const auto first_points = [&] {
        const long before = allocations;
        sample_grids(1, ours);
        allocated += allocations - before;
    };

    // The textbook works on the small surface, the same one that its rival on_small is timed on.
    const double textbook =
        grid_seconds([&](double u, double v) { return kit::textbook_point(small, u, v); });
    kit::load_nurbs(surface, small);
    first_points();
    const double on_small = grid_seconds(ours);
    kit::load_nurbs(surface, large);
    first_points();
    const double on_large = grid_seconds(ours);

    bench::at_least("calpo on a bicubic NURBS, times as fast as the textbook", textbook / on_small,
                    2);
    // The large surface has 10,000 poles against 100, yet a point may cost at most half as much
    // again.
    bench::at_most("calpo on 100 x 100 poles, times its cost on 10 x 10", on_large / on_small, 1.5);
    bench::at_most("calpo, allocations", static_cast<double>(allocated), 0);
}

}  // namespace
}  // namespace fravel::surface
