/*
 * Prints the parameters and the results of a check on the console and writes its key figures to
 * the journal. Console and journal both take depth and free length from advice_for, so the two
 * agree. Lengths arrive scaled for the calculation and pass through scale_out once before they are
 * shown. record_start belongs before the check and record_results after it, because a failure in
 * between takes the place of the status "0".
 */
#include "programs/holder/run/report.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/names/crenom.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "programs/holder/run/journal.hpp"
#include "support/run/require.hpp"

namespace fravel::holder {
namespace {

using platform::format_text;

template <class... Arguments>
void print(std::string_view pattern, const Arguments&... arguments) {
    platform::console_line(format_text(pattern, arguments...));
}

// Flushes as well, so that a block closed by a rule is on the screen before the next, possibly
// long, step starts.
void print_rule() {
    platform::console_line(std::string(53, '*'));
    platform::console_flush();
}

void print_heading(std::string_view heading) {
    print_rule();
    print("*** %s", heading);
    print_rule();
}

std::string_view name_of(TargetMode mode) {
    switch (mode) {
        case TargetMode::safe: return "SAFE (COLLISION-FREE) ONLY";
        case TargetMode::colliding: return "COLLIDING ONLY";
        case TargetMode::both: return "BOTH SAFE AND COLLIDING";
        // Reached by detect and also by a number that has no enumerator, which read_job lets
        // through.
        default: return "NONE";
    }
}

// Tells the shape from which radius is zero: corner 0 and radius 10 give FlatEnd(10.0mm), corner
// 10 and radius 0 give BallEnd(10.0mm), and corner 2 with radius 8 gives BullNose(8.0mm,2.0mm).
// The corner is tested first, so two zeros count as a flat end.
std::string cutter_of(const Job& job) {
    const double corner = job.scale_out(job.corner_radius);
    const double radius = job.scale_out(job.cutter_radius);
    if (corner == 0) return format_text("FlatEnd(%.1fmm)", radius);
    if (radius == 0) return format_text("BallEnd(%.1fmm)", corner);
    return format_text("BullNose(%.1fmm,%.1fmm)", radius, corner);
}

void print_holder(const Job& job, const Holder& holder) {
    if (holder.cylinder) {
        print("*** Cylindric holder radius..: %.1fmm", job.scale_out(holder.cylinder->radius));
        return;
    }
    if (holder.reference_radius) {
        print("*** Holder reference radius..: %.1fmm", job.scale_out(job.reference_radius));
    }
    // Without a file name in the journal the line is left out; the check itself does not depend on
    // it.
    if (const std::optional<std::string> file = get_journal_text(job.toolpath, JREC_HOLDER_FILE)) {
        print("*** Holder description file..: %s", *file);
    }
}

void print_collisions(const Job& job, const Holder& holder, const Findings& findings) {
    const Statistics& statistics = findings.statistics;
    // Rounded up so that one collision among 1000 locations shows as 1% and not as 0%.
    // print_results comes here only after a collision.
    const double percentage = std::ceil(100 * static_cast<double>(statistics.colliding) /
                                        static_cast<double>(findings.tested));
    print("*** Number of colliding locations.....: %d (%.0f%%)", statistics.colliding, percentage);
    if (holder.reference_radius) {
        print("*** Holder reference region touched ? :%s",
              statistics.reference_touched ? "YES" : "NO");
    }
    const Advice advice = advice_for(job, findings);
    print("*** Maximum collision depth...........: %.0fmm", advice.depth);
    print("*** COLLISION-FREE tool-length........: %.0fmm", advice.free_length);
}

void require_recorded(int toolpath, WfError code) {
    support::require_ok(code, foundation::crenom_path(toolpath, ".inf"), "write");
}

void record(int toolpath, JournalRecord number, std::string_view text) {
    require_recorded(toolpath, put_journal_text(toolpath, number, text).error());
}

}  // namespace

Advice advice_for(const Job& job, const Findings& findings) {
    // Heights are `float`s: a depth that is whole on paper may be measured just below.
    constexpr double rounding = 1e-4;
    const Statistics& statistics = findings.statistics;
    const double length = job.effective_length;
    // The small deduction keeps noise from adding a millimetre: 50.00005 stays 50, while 50.3
    // becomes 51.
    if (statistics.colliding == 0) return {0, std::ceil(job.scale_out(length) - rounding)};

    // A holder that only touches the part collides, so the measured depth itself is not enough.
    const auto raised = [&](double nominal, double measured) {
        // Goes to the next whole millimetre above the measured value, even from a whole one: 3.7
        // gives 4, and so does 3.0. The nominal value wins only if it is larger, as with a depth
        // of 3.7 and a tolerance of 1.6, where 3 + 1.6 = 4.6 exceeds 4.
        return std::max(job.scale_out(nominal), std::floor(job.scale_out(measured) + rounding) + 1);
    };
    const double depth = std::trunc(statistics.max_depth) + job.tolerance;
    // The free length rests on depth_to_clear, which also covers skipped points and so may ask for
    // more than the deepest collision does. With length 50, tolerance 0.1, deepest collision 3.7
    // and depth to clear 5.2, the depth is 4 and the free length 56, not 54.
    return {raised(depth, statistics.max_depth),
            raised(depth + length, findings.depth_to_clear + length)};
}

void print_banner() {
    print_rule();
    print("***   3-AXIS HOLDER/PART COLLISION DETECTION");
    print("***          Version : %s", version);
    print_rule();
}

void print_parameters(const Job& job, const Holder& holder, std::int64_t location_count,
                      const Box& part) {
    print("");
    print_heading("HOLDER/PART COLLISION CHECK PARAMETERS");
    print("*** Checked toolpath ........: %s", foundation::crenom_path(job.toolpath, ".res"));
    print("*** Toolpath size............: %d locations", location_count);
    print("*** Target toolpath..........: %s", name_of(job.mode));
    print("*** Cutting tool.............: %s", cutter_of(job));
    print("*** Cutter effective length..: %.1fmm", job.scale_out(job.effective_length));
    print("*** Part dimensions..........: %.1fmmx%.1fmmx%.1fmm", job.scale_out(part.x.size()),
          job.scale_out(part.y.size()), job.scale_out(part.z.size()));
    print("*** Stock allowance..........: %.1fmm", job.scale_out(job.stock_allowance));
    print_holder(job, holder);
    print("*** Tolerance................: %.1fmm", job.scale_out(job.tolerance));
    print("*** Overlap distance.........: %.1fmm", job.scale_out(job.overlap));
    if (job.scale != 1) print("*** Scaling factor...........: %.1f", job.scale);
    print_rule();
}

void print_results(const Job& job, const Holder& holder, const Findings& findings) {
    print_heading("RESULTS");
    print("*** Number of cutter locations tested : %d", findings.tested);
    if (findings.statistics.colliding == 0) {
        print("*** NO COLLISION DETECTED");
    } else {
        print_collisions(job, holder, findings);
    }
    print_rule();
}

void record_start(const Job& job) {
    record(job.toolpath, JREC_STATUS, "0");
}

void record_results(const Job& job, const Holder& holder, const Findings& findings) {
    // In mode both, the two toolpaths carry the same figures, since one check produced them.
    const auto record_for_each_toolpath = [&job](JournalRecord number, std::string_view text) {
        record(job.toolpath, number, text);
        if (job.mode == TargetMode::both) record(job.target_toolpath(), number, text);
    };
    // For a holder without a reference radius, the record is left as it stands.
    if (holder.reference_radius) {
        record_for_each_toolpath(JREC_HOLDER_TOUCHED,
                                 findings.statistics.reference_touched ? "1" : "0");
    }
    const Advice advice = advice_for(job, findings);
    // Also written when nothing collided, with a depth of 0. The width of 6 keeps the text equally
    // long up to 999999, so a new figure fits in the room of the old one.
    record_for_each_toolpath(JREC_MAX_DEPTH,
                             format_text("%6.0f mm *** Maximum collision depth.", advice.depth));
    record_for_each_toolpath(
        JREC_FREE_LENGTH,
        format_text("%6.0f mm *** Collision-free tool-length.", advice.free_length));
    if (job.mode == TargetMode::both) {
        require_recorded(job.target_toolpath(), set_journal_co(job.target_toolpath(), 2));
    }
}

}  // namespace fravel::holder
