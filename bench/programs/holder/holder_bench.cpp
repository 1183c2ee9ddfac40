// A finishing raster over a 200 x 200 x 60 cavity, checked at the tolerance 0.2 with holders of
// radius 20: half a million Points, a fifth of which collide.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "bench/kit/bench.hpp"
#include "platform/io/text.hpp"
#include "programs/holder/collision/passes.hpp"
#include "programs/holder/grids/holder_grids.hpp"
#include "programs/holder/grids/part_grids.hpp"
#include "programs/holder/part/crepiece.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/surface_base.hpp"
#include "tests/kit/tool_files.hpp"
#include "tests/kit/toolpaths.hpp"
#include "tests/programs/holder/plain_scan.hpp"

namespace fravel::holder {
namespace {

constexpr float tolerance = 0.2F;
constexpr double stock = 0.5;
constexpr double reference = 6;
constexpr int raster_lines = 400;

/// A rounded square with steep walls in a flat rim.
Vec3d cavity(double x, double y) {
    // A fourth-power distance gives the rounded square: it equals |x| on the x axis and grows more
    // slowly than the true distance towards the corners.
    const double outward = std::pow(std::pow(x, 4) + std::pow(y, 4), 0.25);
    // The wall climbs from the floor at 72 to the rim at 92, with no slope at either end. At x =
    // 82, y = 0 the share is 0.5, which gives z = -30.
    const double wall = std::clamp((outward - 72) / 20, 0.0, 1.0);
    return {x, y, 60 * (wall * wall * (3 - 2 * wall) - 1)};
}

kit::Toolpath raster(int lines) {
    kit::Toolpath path;
    for (int line = 0; line < lines; ++line) {
        for (int x = -100; x <= 100; ++x) {
            // Odd lines run backwards, so each line starts at the x where the one before ended, on
            // the rim. With 400 lines y goes from -100 to 99.5, and the path has 80,400 locations.
            path.locations.push_back({cavity(line % 2 == 0 ? x : -x, 200.0 * line / lines - 100)});
        }
    }
    return path;
}

void require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

struct Grids {
    Grid part;
    Grid holder;

    [[nodiscard]] double megabytes() const {
        // Both grids must have their finer grid, as it is read without a check.
        const std::size_t cells = part.cells.size() + part.finer->cells.size() +
                                  holder.cells.size() + holder.finer->cells.size();
        return static_cast<double>(cells * sizeof(float)) / (1 << 20);
    }
};

/// Writes the job into the work zone, and builds the grids that the program will build.
Grids prepare(const kit::Scratch& scratch, const Profile& profile, double length) {
    // The sampled surface covers x and y from -100 to 100, the same square as the part grids
    // below.
    kit::write_surface_base({kit::grid_entity(kit::sample_grid(200, 200, [](double u, double v) {
        return kit::SurfaceNode{Vec3(cavity(200 * u - 100, 200 * v - 100))};
    }))});
    kit::write_tool_frame("outil1.mul");
    kit::write_profile_holder("outil1.hld", profile);
    kit::write_toolpath("outil1.res", raster(raster_lines));
    // Tolerance, stock, length and reference must equal the values used for the grids and for the
    // scans in measure(), or the files of the program could not match those written here.
    kit::write_tool_parameters(
        scratch.tmp("outil.par"),
        {{2, 1}, {4, 5}, {91, tolerance}, {92, stock}, {93, length}, {94, reference}, {96, 4}});

    Grids grids{create_part_grids({{-100, 100}, {-100, 100}}, tolerance).value(),
                create_holder_grids(profile, {length, stock}, tolerance).value()};
    support::SurfaceBase base;
    require(crepiece(base, grids.part, 2.0 * tolerance) == 1, "the cavity is one face");
    return grids;
}

struct Pass {
    double seconds = 0;
    std::int64_t tested = 0;
    Statistics statistics;
};

/// Times a pass over the toolpath with `Detector` or `PlainScan`, its set-up included.
template <class Scan>
Pass measure(const Grids& grids, void (*run)(LocationStream&, const Judge&), int tries) {
    // Far more than the half million Points of the raster, so no mark falls due during a timed
    // pass.
    constexpr int without_progress_marks = 1'000'000'000;
    Pass pass;
    const auto work = [&] {
        // Each try builds a new scan, so statistics do not add up over the tries; the pass keeps
        // those of the last one.
        Scan scan(grids.part, grids.holder, reference + tolerance);
        LocationStream path(ToolpathReader(platform::TextReader::open("outil1.res").value()),
                            without_progress_marks, tolerance);
        Judge judge{[&](Vec3 point) { return scan.test_location(point); }, tolerance};
        // The Detector also has to measure the Points that are skipped, so that its statistics can
        // equal those of the plain scan. The test is made at compile time, so PlainScan needs no
        // measure_skipped.
        if constexpr (std::is_same_v<Scan, Detector>) {
            judge.skipped = [&](Vec3 point) { scan.measure_skipped(point); };
        }
        run(path, judge);
        pass.tested = path.tested();
        pass.statistics = scan.statistics();
    };
    pass.seconds = bench::seconds(work, tries);
    return pass;
}

// Writes the two toolpaths under fixed names in the current directory, so a later pass replaces
// the files of an earlier one. Creating and closing them is part of the timed pass.
void write_both(LocationStream& path, const Judge& judge) {
    platform::TextWriter safe = platform::TextWriter::create("safe").value();
    platform::TextWriter colliding = platform::TextWriter::create("colliding").value();
    write_both_toolpaths(path, judge, safe, colliding);
}

void compare_with_plain_scan(const std::string& name, const Profile& profile, double length) {
    const kit::Scratch scratch;
    const Grids grids = prepare(scratch, profile, length);
    // The plain scan gets one try, as it is expected to take at least 20 times as long.
    const Pass plain = measure<PlainScan>(grids, detect_only, 1);
    const Pass ours = measure<Detector>(grids, detect_only, 3);
    require(ours.statistics == plain.statistics, "the statistics differ");
    bench::at_least(platform::format_text("%s, %d of %d collide: detection, times as fast", name,
                                          ours.statistics.colliding, ours.tested),
                    plain.seconds / ours.seconds, 20);

    // A whole run with the plain scan is the program's, with the one pass in place of the other.
    const double whole = bench::seconds([&] { scratch.run("holder"); });
    // If the whole run takes 2 s and our pass 1.5 s, 0.5 s lies around it; a plain pass of 30 s
    // then makes a plain run of 30.5 s.
    const double around_the_pass = whole - measure<Detector>(grids, write_both, 3).seconds;
    const double plain_whole = around_the_pass + measure<PlainScan>(grids, write_both, 1).seconds;
    // The plain pass ran last, so "safe" and "colliding" are its files, and this compares the
    // program with the plain scan. Only the ends are compared, which leaves room for text that the
    // program puts in front.
    require(kit::read_file("outil1.edt").ends_with(kit::read_file("safe")) &&
                kit::read_file("outil1.1.edt").ends_with(kit::read_file("colliding")),
            "the files differ");
    bench::at_least(name + ": whole run in mode 4, times as fast", plain_whole / whole, 8);
}

const Profile cylinder{{0, 0}, {20, 0}, {20, 60}};
const Profile taper{{0, 0}, {8, 0}, {9, 1}, {14, 20}, {20, 24}, {20, 60}};

FRAVEL_BENCH(holder_speed) {
    compare_with_plain_scan("cylinder", cylinder, 43);
    compare_with_plain_scan("taper", taper, 31.5);
}

FRAVEL_BENCH(holder_memory) {
    const kit::Scratch scratch;
    // The limit depends on the grids alone and has no share for the locations, so a program that
    // kept the whole toolpath in memory would be likely to exceed it.
    const double allowed = 1.5 * prepare(scratch, cylinder, 43).megabytes() + 32;
    // This must follow prepare(), which writes the short toolpath under the same name. 10,000
    // lines of 201 locations make 2,010,000.
    kit::write_toolpath("outil1.res", raster(25 * raster_lines));
    const kit::Outcome outcome = scratch.run("holder");
    require(!scratch.has_run_marker(), "the run failed");
    bench::at_most("two million locations: megabytes", outcome.peak_megabytes, allowed);
}

}  // namespace
}  // namespace fravel::holder
