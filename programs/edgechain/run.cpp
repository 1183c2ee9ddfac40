/*
 * Picks the job by which marker file exists in $TMP and takes the matching curve file through it.
 * A contour goes straight from sampling to a point file. A limit passes through a work file into
 * plan pieces, which are chained as they are or, for a closed limit, after their gaps have been
 * closed. Fatal errors and silent stops leave `run` before `finprg`.
 */
#include "programs/edgechain/run.hpp"

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/records/fichbin.hpp"
#include "platform/io/stop.hpp"
#include "programs/edgechain/chains/duplicates.hpp"
#include "programs/edgechain/chains/fermcrb.hpp"
#include "programs/edgechain/chains/tricrb.hpp"
#include "programs/edgechain/failures.hpp"
#include "programs/edgechain/files/chain_file.hpp"
#include "programs/edgechain/files/licrbpt.hpp"
#include "programs/edgechain/files/point_file.hpp"
#include "support/run/trterror.hpp"
#include "support/text/fichfuns.hpp"
#include "support/tool/outildat.hpp"

namespace fravel::edgechain {
namespace {

enum class Mode { contour, open_limit, closed_limit };

/// Without a message, and with the run marker in place.
[[noreturn]] void stop_silently() {
    throw platform::Stop{};
}

int current_toolpath() {
    constexpr int toolpath_parameter = 2;
    constexpr float beyond_any_toolpath = 2e9F;
    const support::ToolData tool = support::lioutc();
    if (!tool.has_data()) stop_silently();

    const float number = tool.p(toolpath_parameter);
    // The test comes before the cast because converting a float beyond the range of int is
    // undefined; a NaN fails it too and ends in the error. The cast drops any fraction, so 12.7
    // gives 12.
    if (std::abs(number) < beyond_any_toolpath) return static_cast<int>(number);
    fail("outil.par: parameter 2 is out of range");
}

Mode requested_mode() {
    // The order matters when several markers exist: a contour wins over both limits, and open over
    // closed.
    if (support::exific("$TMP/con_bin")) return Mode::contour;
    if (support::exific("$TMP/ferme.non")) return Mode::open_limit;
    if (support::exific("$TMP/ferme.oui")) return Mode::closed_limit;
    stop_silently();
}

/// The limit curve seen along the tool's axis, each stretch of it once.
std::vector<Polyline> limit_pieces(int toolpath) {
    constexpr std::string_view work_file = "$TMP/cur.lim";
    // The trip through the work file joins pieces that continue each other and drops lone points.
    // The file can go once it is read, and a failed deletion is ignored.
    ecpts(licrbpt(toolpath, "$TMP/courbe.frv"), work_file);
    const std::vector<Polyline3> pieces = read_pieces(work_file);
    static_cast<void>(foundation::fb_delete_f(work_file));
    return distinct_plan_views(pieces);
}

void write_open_limit(const std::vector<Polyline>& pieces) {
    ChainFile file;
    for (const Polyline& chain : tricrb(pieces)) file.write(chain);
    file.finish();
}

void write_closed_limit(std::vector<Polyline> pieces) {
    constexpr std::size_t fewest_loop_points = 4;
    constexpr double widest_gap = 0.1;
    const std::optional<std::vector<Polyline>> closed = fermcrb(std::move(pieces));
    // Tested before the `ChainFile` is made, so a limit that cannot be closed leaves an earlier
    // output file untouched.
    if (!closed) fail("Curve limit not closed");

    ChainFile file;
    for (const Polyline& chain : tricrb(*closed)) {
        // A triangle A, B, C, A has four points, so no shorter chain can enclose an area; it is
        // skipped before its gap is looked at.
        if (chain.size() < fewest_loop_points) continue;
        if (distance(chain.front(), chain.back()) >= widest_gap) {
            // Closed by hand before the error, so the file keeps the chains written up to here,
            // without a final separator.
            file.break_off();
            fail(" No closing curve");
        }
        file.write(chain);
    }
    file.finish();
}

}  // namespace

int run() {
    support::set_program_id("@(#)edgechain\t1.0 FRAVEL VERSION");
    support::iniprg();
    const int toolpath = current_toolpath();
    switch (requested_mode()) {
        case Mode::contour: ecpts(licrbpt(toolpath, "$TMP/frvcon.cou"), "$TMP/bin.res"); break;
        case Mode::open_limit: write_open_limit(limit_pieces(toolpath)); break;
        case Mode::closed_limit: write_closed_limit(limit_pieces(toolpath)); break;
    }
    support::finprg();
    return 0;
}

}  // namespace fravel::edgechain
