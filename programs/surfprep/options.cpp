/*
 * Builds the options of a run from files in the configuration and the work zone. Switches depend
 * on whether a file exists, while numbers come from the start of a file's first line and replace a
 * default only if the file is there. Options that are on are mostly announced on the console, and
 * the switches also in the info report.
 */
#include "programs/surfprep/options.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/os/filesystem.hpp"
#include "support/text/chtexg.hpp"
#include "support/text/fichfuns.hpp"
#include "support/tool/liunite.hpp"

namespace fravel::surfprep {
namespace {

using platform::console_list;
using support::exific;

/// The number in the first four columns of the file; 1 when there is none, nothing without a file.
std::optional<int> numeric_option(std::string_view name) {
    constexpr std::size_t most_lines = 10;
    const auto lines = support::chfich(name, most_lines);
    // No file and an empty file differ: the first leaves the caller's default alone, the second
    // counts as 1.
    if (!lines) return std::nullopt;
    if (lines->empty()) return 1;
    return platform::read_i(platform::columns(lines->front(), 0, 4)).value_or(1);
}

void read_switches(Options& options, platform::TextWriter& info) {
    // Returns the switch unchanged, so a test can be announced and assigned in one expression.
    const auto announced = [&info](bool on, std::string_view noted, std::string_view shown) {
        if (on) {
            info.write_list(noted);
            console_list(shown);
        }
        return on;
    };
    options.inverts_offsets = announced(exific("?CFG/offset.inv"), "OPTION for offset inversion ",
                                        "OPTION  for offset inversion ");
    options.curves.trim_swap = announced(exific("?CFG/strim.inv"), "OPTION for inversion u & v",
                                         "OPTION strim for inversion u & v");
    constexpr std::string_view regv = "option regv for type 18";
    const bool optregv = announced(exific("?CFG/optregv"), regv, regv);
    options.sweep_in_own_units = announced(exific("?CFG/optreguv"), regv, regv);
    // Own units include the effect of the other switch, so either file turns this on.
    options.sweep_spans_v_range = optregv || options.sweep_in_own_units;
    options.curves.whole_end_spans =
        announced(exific("?CFG/optscva"), "option cva pour type 18", "option cva for type 18");
    constexpr std::string_view udeb = "option udeb for type 18";
    options.guide_keeps_start = announced(exific("?CFG/optudeb"), udeb, udeb);
}

void read_numbers(Options& options) {
    // Raised to at least 1: a 0 in the file becomes 1. Without the file the default stays.
    if (const auto value = numeric_option("?CFG/parmiss")) options.parmiss = std::max(*value, 1);
    // The number itself is ignored; the presence of the file is what counts.
    if (numeric_option("?CFG/nurbsopt.dat")) {
        options.curves.end_knots = surface::EndKnots::as_read;
        console_list("$$$$$ Nurbsopt ok $$$$");
    }
    if (const auto value = numeric_option("?CFG/parnurbs.dat")) {
        // Not raised to 1 like its neighbours, because values below 1 have a meaning of their own
        // here.
        options.parnurbs = *value;
        console_list("testnparu", *value);
    }
    if (const auto value = numeric_option("?CFG/parmarc")) {
        options.curves.arc_mapping = surface::ArcMapping{std::max(*value, 1)};
    }
}

}  // namespace

Options read_options(Reports& reports) {
    // The curve settings keep a pointer to the info report, so reports must outlive the options
    // and their copies.
    Options options{.zone_scale = support::echzon(), .curves = {.messages = &reports.info()}};
    if (exific("$FRVZONE/visu.tmp")) options.run_mode = surface::RunMode::display_only;
    read_switches(options, reports.info());
    read_numbers(options);
    if (platform::file_exists("dbug32.dat")) reports.start_debugging();
    return options;
}

}  // namespace fravel::surfprep
