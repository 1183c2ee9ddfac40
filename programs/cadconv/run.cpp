/*
 * Picks one conversion task by looking for flag files and runs it. The table pairs each file name
 * with a function, `run` walks it until a name exists, and `affext` prints the help, both as a
 * task of its own and as the answer when no flag is found.
 */
#include "programs/cadconv/run.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/io/list_directed.hpp"
#include "programs/cadconv/jobs/jobs.hpp"
#include "programs/cadconv/menu.hpp"
#include "programs/cadconv/translators/eureka.hpp"
#include "programs/cadconv/translators/fiat.hpp"
#include "programs/cadconv/translators/intergraph.hpp"
#include "programs/cadconv/translators/missler_iges.hpp"
#include "programs/cadconv/translators/missler_spac.hpp"
#include "programs/cadconv/translators/spac.hpp"
#include "programs/cadconv/translators/stl.hpp"
#include "programs/cadconv/translators/unisurf.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::cadconv {
namespace {

using platform::console_list;

// A task takes no arguments; a lambda without captures converts to this pointer, which is how
// tasks that need an argument fit in.
struct Flag {
    std::string_view file;
    void (*task)();
};

// The order is the priority: with both `frvitf.spc` and `frvitf.stl` present, only `spcfrv` runs.
constexpr std::array<Flag, 12> flags{{
    {"$TMP/frvitf.spc", spcfrv},
    {"$TMP/frvitf.uni", unifrv},
    {"$TMP/frvitf.miss", [] { crepatch(miss()); }},
    {"$TMP/frvitf.eka", eureka},
    {"$TMP/frvitf.fia", fiatfrv},
    {"$TMP/frvitf.iga", ig},
    {"$TMP/frvitf.mnu", frvintmn},
    {"$TMP/frvitf.mig", [] { missedge(RepeatedSurfaces::keep); }},
    {"$TMP/frvitf.mi2", [] { missedge(RepeatedSurfaces::merge); }},
    {"$TMP/ frvitf.hlp", affext},  // The blank is part of the name.
    {"$TMP/frvitf.stl", stereo},
    {"$TMP/frvitf.lis", trtlis},
}};

}  // namespace

int run() {
    const auto flag = std::ranges::find_if(flags, support::exific, &Flag::file);
    if (flag != flags.end()) {
        flag->task();
    } else {
        affext();
        console_list(" ");
        console_list("  EXTENSION NON TROUVE");
    }
    // The code is 0 even when no flag was found; that case shows only on the console.
    return 0;
}

// The list is written by hand and not derived from `flags`, so a new flag needs its line here too.
void affext() {
    console_list("     EXTENSION  PROGRAMME");
    console_list("                         ");
    console_list("         mnu   -> menu interfaces");
    console_list("         spc   -> spac");
    console_list("         uni   -> unisurf");
    console_list("         miss  -> missler from spac");
    console_list("         eka   -> eureka");
    console_list("         fia   -> fiatfrv");
    console_list("         iga   -> intergraph");
    console_list("         mig   -> missler from IGES");
    console_list("         mig2  -> missler from IGES idem mig");
    console_list("         stl   -> stl from FRAVEL");
}

}  // namespace fravel::cadconv
