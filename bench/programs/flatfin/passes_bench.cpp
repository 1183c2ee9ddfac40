/*
 * Measures two costs of flatfin: how the time of decbou grows with the points of a contour, and
 * how much memory a whole run takes. The first calls decbou directly on contours of about 5,000
 * points and a tenth of that. The second runs the program twice on one plate, with other tool
 * parameters each time.
 */
#include <stdexcept>
#include <string>

#include "bench/kit/bench.hpp"
#include "programs/flatfin/contour/decbou.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/sweeps.hpp"
#include "tests/kit/tool_files.hpp"
#include "tests/programs/flatfin/contours.hpp"

namespace fravel::flatfin {
namespace {

/// A strip that swells and narrows every 20 points of each side, so that its offset falls apart.
kit::Polygon beads(int count) {
    kit::Polygon strip;
    for (int i = 0; i < 40 * count; ++i) {
        const bool back = i >= 20 * count;
        // The way back retraces x: with a count of 1, point 20 has x = 19 and point 39 has x = 0.
        const double x = back ? 40 * count - 1 - i : i;
        // The half width runs from 6.5 at x = 5 to 0.5 at x = 15, so an offset of 2 is wider than
        // the necks.
        const double half_width = 3.5 + 3 * std::sin(std::numbers::pi * x / 10);
        strip.push_back({x, back ? half_width : -half_width});
    }
    return strip;
}

void compare(const std::string& name, const kit::Polygon& whole, const kit::Polygon& tenth,
             float offset) {
    const auto seconds = [offset](const Polyline& contour) {
        const auto offsets = [&] {
            for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(decbou(contour, offset).value());
        };
        return bench::seconds(offsets, 9);
    };
    // The contours are turned counter-clockwise before the clock starts. Linear growth would give
    // 10, quadratic growth 100.
    bench::at_most("decbou, " + name + ": time for ten times the points",
                   seconds(counter_clockwise(whole)) / seconds(counter_clockwise(tenth)), 20);
}

FRAVEL_BENCH(offset) {
    compare("5000 points in waves, by 1", wavy_ring(250, 3), wavy_ring(25, 3), 1);
    compare("5000 points in waves, by 12", wavy_ring(250, 3), wavy_ring(25, 3), 12);
    compare("waves that fall apart", beads(130), beads(13), 2);
}

FRAVEL_BENCH(plate) {
    const kit::Scratch scratch;
    kit::write_sweeps(scratch.zone(), {kit::plate_with_islands({1000, 500}, 10, 5, 15)}, 0.5);
    const auto peak_megabytes = [&](double tool_radius, double step) {
        kit::write_tool_parameters(scratch.tmp("outil.par"),
                                   {{3, 1}, {4, 1 + tool_radius}, {7, step}, {110, 99}, {112, 1}});
        const kit::Outcome outcome = scratch.run("flatfin");
        // The peak of a failed run could be low and seem to meet the target.
        if (scratch.has_run_marker()) throw std::runtime_error(outcome.out);
        return outcome.peak_megabytes;
    };
    bench::at_most("plate with 50 islands, passes 0.6 apart: MB", peak_megabytes(1, 0.6), 128);
    bench::at_most("plate with 50 islands, rounding and rest: MB", peak_megabytes(2, 3), 128);
}

}  // namespace
}  // namespace fravel::flatfin
