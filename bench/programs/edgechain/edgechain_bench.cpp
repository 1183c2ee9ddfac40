/*
 * Measures how the time and memory of edgechain grow with the number of pieces in a shuffled ring.
 * Each call of closing() writes a ring into its own scratch area and times the program on it; the
 * ratios then set 5,000 pieces against 500. Time in proportion to the pieces would give 10, and to
 * their square 100, against a limit of 150.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/kit/bench.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/surface_text.hpp"
#include "tests/kit/tool_files.hpp"

namespace fravel::edgechain {
namespace {

/// A circle cut into arcs 5 long, in any order and direction.
std::string shuffled_ring(int count, double gap) {
    const double step = 2 * std::numbers::pi / count;
    // The radius makes each arc 5 long: about 397.9 for 500 pieces and 3,979 for 5,000.
    const double radius = 5 / step;
    const kit::Arc circle{.radius = radius};
    std::mt19937 random(1);
    std::vector<std::string> pieces;
    for (int i = 0; i < count; ++i) {
        // Without a gap, a piece ends at the same angle, to the last bit, at which the next
        // begins. A gap is a length along the arc, so dividing it by the radius makes it an angle.
        std::vector<Vec3d> points{circle.at(i * step), 1.001 * circle.at((i + 0.5) * step),
                                  circle.at((i + 1) * step - gap / radius)};
        if (random() % 2 == 0) std::ranges::reverse(points);
        pieces.push_back(kit::polyline_text(points));
    }
    std::ranges::shuffle(pieces, random);
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    return text;
}

struct Cost {
    double seconds = 0;
    double megabytes = 0;
};

Cost closing(int count, double gap) {
    const kit::Scratch scratch;
    kit::write_tool_parameters(scratch.tmp("outil.par"), {});
    kit::write_file(scratch.tmp("ferme.oui"), "");
    kit::write_file(scratch.tmp("courbe.frv"), shuffled_ring(count, gap));
    Cost cost;
    cost.seconds =
        bench::seconds([&] { cost.megabytes = scratch.run("edgechain").peak_megabytes; }, 5);
    // A refused ring would give a time that says nothing about chaining.
    if (scratch.has_run_marker()) throw std::runtime_error("edgechain refused the ring");
    return cost;
}

FRAVEL_BENCH(limit_curves) {
    const Cost touching = closing(5000, 0);
    bench::at_most("touching pieces: time for 5,000 against 500",
                   touching.seconds / closing(500, 0).seconds, 150);
    bench::at_most("5,000 touching pieces: megabytes", touching.megabytes, 64);
    bench::at_most("pieces with gaps: time for 5,000 against 500",
                   closing(5000, 0.5).seconds / closing(500, 0.5).seconds, 150);
}

}  // namespace
}  // namespace fravel::edgechain
