/*
 * Checks that building levels from sweep files takes time nearly in proportion to the run ends.
 * Each part is made at size 1 and size 10, written as sweep files, then read, chained by calchain
 * and passed to fercont under the clock. The three parts differ in shape: a long plate, a disc and
 * many separate pockets.
 */
#include <cmath>
#include <functional>
#include <string>

#include "bench/kit/bench.hpp"
#include "programs/flatfin/levels/calchain.hpp"
#include "programs/flatfin/levels/fercont.hpp"
#include "programs/flatfin/levels/sweeps.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/sweeps.hpp"

namespace fravel::flatfin {
namespace {

using Regions = std::vector<kit::FlatRegion>;

/// From the sweep files to the island groups.
double seconds_per_run_end(const Regions& regions) {
    const kit::Scratch scratch;
    kit::write_sweeps(scratch.zone(), regions, 0.5);
    const auto build_levels = [] {
        const Sweeps sweeps = read_sweeps();
        for (const SweptLevel& level : sweeps.levels) {
            benchmark::DoNotOptimize(fercont(calchain(level.ends, sweeps.step), sweeps.step));
        }
    };
    // The files are read once more, outside the timing, only to learn the number of run ends.
    return bench::seconds(build_levels, 9) / static_cast<double>(read_sweeps().end_count);
}

/// `part` makes a part with about `size` times the run ends.
void compare_sizes(const std::string& name, const std::function<Regions(int size)>& part) {
    // A part of size 10 has only about ten times the run ends, so times per end are compared and
    // scaled by 10. Linear growth gives 10.
    bench::at_most(name + ": time for ten times the run ends",
                   10 * seconds_per_run_end(part(10)) / seconds_per_run_end(part(1)), 15);
}

/// The islands of a square plate, in a flat of another outline.
kit::FlatRegion islands_in(kit::Polygon outline, double half_side) {
    // One island per 10 units each way: half a side of 65 gives 13 by 13, and 205.5 gives 41 by
    // 41, about ten times as many.
    const int count = static_cast<int>(half_side / 5);
    kit::FlatRegion region =
        kit::placed(kit::plate_with_islands({2 * half_side, 2 * half_side}, count, count, 2.5), 0,
                    {-half_side, -half_side});
    region.outline = std::move(outline);
    return region;
}

FRAVEL_BENCH(sweeps) {
    compare_sizes("long plate", [](int size) {
        return Regions{kit::plate_with_islands({500.0 * size, 200}, 5 * size, 4, 15)};
    });
    compare_sizes("disc full of islands", [](int size) {
        const double half_side = 65 * std::sqrt(size);
        // The corners of the square lie 1.414 half sides from the centre, so a disc of 1.5 holds
        // them.
        return Regions{islands_in(kit::circle({}, 1.5 * half_side), half_side)};
    });
    compare_sizes("many small pockets", [](int size) {
        Regions pockets;
        for (int i = 0; i < 300 * size; ++i) {
            const Vec2d place(6 * (i / 30), 6 * (i % 30));
            pockets.push_back({kit::placed(kit::rectangle({-1.5, -1}, {1.5, 1}), 7 * i, place)});
        }
        return pockets;
    });
}

}  // namespace
}  // namespace fravel::flatfin
