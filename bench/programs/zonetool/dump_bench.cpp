// dump streams: its memory does not grow with the file, and its time grows in proportion.
#include <stdexcept>
#include <string>

#include "bench/kit/bench.hpp"
#include "foundation/records/fichbin.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::zonetool {
namespace {

using foundation::OpenMode;
using foundation::Unit;

/// Records of a point and a tag.
void write_points(Unit unit, int count) {
    // The loop ends at the first record that cannot be started. The test after it then finds the
    // unit's error, so a short file is not measured.
    for (int i = 0; i < count && foundation::fb_write_next(unit) == WF_OK; ++i) {
        // Three reals and then an integer, in the order of the layout "3R,I" that the direct unit
        // is opened with.
        for (const float step : {0.37F, -1.1F, 0.003F})
            foundation::fb_put_r(unit, step * (i % 1000));
        foundation::fb_put_i(unit, i);
    }
    if (unit.error() != WF_OK || foundation::fb_close(unit) != WF_OK) {
        throw std::runtime_error("cannot write the points");
    }
}

// The dump sets megabytes afresh on each run, so the value judged at the end comes from the
// million records, not from the 100,000.
void measure(const std::string& kind, Unit (*create)()) {
    const kit::Scratch scratch;
    double megabytes = 0;
    const auto dump = [&] {
        // The shell takes the argument after the command text as $0, here the path of zonetool.
        // Its exec puts zonetool in the shell's own process, so exit code and peak memory are
        // those of the dump.
        const kit::Outcome outcome =
            scratch.run("/bin/sh", {.arguments = {"-c", "exec \"$0\" dump points >/dev/null",
                                                  kit::program_path("zonetool")}});
        if (outcome.exit_code != 0) throw std::runtime_error("the dump failed");
        megabytes = outcome.peak_megabytes;
    };
    write_points(create(), 100'000);
    const double few = bench::seconds(dump, 5);
    write_points(create(), 1'000'000);
    const double many = bench::seconds(dump, 5);
    // Ten times the records may take twelve times as long, a fifth more than strict proportion.
    bench::at_most("a million " + kind + " records, time over that of 100,000", many / few, 12);
    bench::at_most("a million " + kind + " records, megabytes", megabytes, 16);
}

FRAVEL_BENCH(dump) {
    measure("sequential", [] { return *foundation::fb_open_seq("points", OpenMode::create); });
    measure("direct",
            [] { return *foundation::fb_open_direct("points", OpenMode::create, "3R,I"); });
}

}  // namespace
}  // namespace fravel::zonetool
