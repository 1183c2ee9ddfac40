/*
 * Runs the whole check, from the tool parameters to the journal. The order matters: the job gives
 * the toolpath number and scale, the frame must exist before the part is measured in it, and both
 * sets of grids must be ready before the detector walks the path. Most failures end the run on the
 * spot through fail, so each step can rely on the ones before it.
 */
#include "programs/holder/run/run.hpp"

#include <string>
#include <utility>

#include "foundation/names/crenom.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "programs/holder/run/failure.hpp"
#include "programs/holder/run/report.hpp"
#include "programs/holder/run/scene.hpp"
#include "programs/holder/run/targets.hpp"
#include "support/run/trterror.hpp"

namespace fravel::holder {
namespace {

void announce(std::string_view text) {
    platform::console_write(text);
    platform::console_flush();
}

ToolpathReader open_toolpath(const Job& job, const std::string& name) {
    std::optional<platform::TextReader> file = platform::TextReader::open(name);
    if (!file) fail(job.toolpath, cannot_open_file, name);
    return ToolpathReader(std::move(*file));
}

Findings detect_collisions(const Job& job, LocationStream path, Detector detector,
                           Targets& targets) {
    announce(" DETECTING COLLISIONS...\n 10-20-30-40-50-60-70-80-90-100%\n ");
    // Both callbacks work on this function's own detector, so its statistics are complete only
    // once write has returned.
    targets.write(path, {.test = [&](Vec3 point) { return detector.test_location(point); },
                         .tolerance = job.tolerance,
                         .skipped = [&](Vec3 point) { detector.measure_skipped(point); }});
    announce("\n\n");
    return {path.tested(), detector.statistics(), detector.depth_to_clear()};
}

void check_toolpath(const Job& job) {
    const std::string name = foundation::crenom_path(job.toolpath, ".res");
    ToolpathReader toolpath = open_toolpath(job, name);
    const std::int64_t location_count = count_locations(name);
    // Made before the holder and the part are read, so the files of an earlier check are gone even
    // if one of those steps fails.
    Targets targets(job, toolpath.header());

    support::SurfaceBase base;
    const double clearance = total_clearance(job, base);
    const Holder holder = read_holder(job);
    const Grid holder_grids = build_holder_grids(job, holder, clearance);
    const Box part_box = measure_part(job, base);
    print_parameters(job, holder, location_count, part_box);

    announce("\n\n PREPARING THE PART SURFACE...\n");
    const Grid part_grids = build_part_grids(job, base, part_box);
    // The reader moves into the stream here; its header had to be taken before.
    const Findings findings =
        detect_collisions(job, LocationStream(std::move(toolpath), location_count, job.tolerance),
                          Detector(part_grids, holder_grids, holder.reference_radius), targets);

    print_results(job, holder, findings);
    // Without a collision the safe toolpath would only repeat the checked one. Otherwise the
    // colliding file, closed by now, can be read again and extended.
    if (findings.statistics.colliding == 0) {
        targets.remove_safe_toolpath();
    } else {
        targets.extend_colliding_toolpath();
    }
    record_results(job, holder, findings);
}

}  // namespace

int holder_main() {
    print_banner();
    support::nomprg(support::OldMarker::refuse,
                    platform::format_text("@(#)holder\t%s FRAVEL VERSION", version));

    const Job job = read_job();
    record_start(job);
    create_mode_file(job);
    define_frame(job);
    // Lines are read throughout the pass, so a bad one may turn up after target files have been
    // started. Other exceptions leave holder_main.
    try {
        check_toolpath(job);
    } catch (const UnreadableLine& line) {
        fail(job.toolpath, unreadable_toolpath,
             platform::format_text("line %d of file %s", line.number, line.file));
    }
    // Reached only by a run without failure, as fail does not return.
    support::finprg();
    return 0;
}

}  // namespace fravel::holder
