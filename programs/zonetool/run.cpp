#include "programs/zonetool/run.hpp"

#include <array>

#include "foundation/diagnostics/frverr.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "programs/zonetool/inspection/dump.hpp"
#include "programs/zonetool/inspection/what.hpp"
#include "programs/zonetool/names.hpp"
#include "programs/zonetool/processes/exec.hpp"
#include "programs/zonetool/processes/watch.hpp"

namespace fravel::zonetool {
namespace {

struct Subcommand {
    std::string_view name;
    SubcommandHandler handler;
};

constexpr std::array<Subcommand, 9> subcommands = {{
    {"exec", frvexec},
    {"kill", frvkill},
    {"echo", frvecho},
    {"env", frvenv},
    {"which", frvwhich},
    {"dir", frvdir},
    {"what", frvwhat},
    {"dump", frvdump},
    {"stat", frvstatus},
}};

SubcommandHandler chosen_handler(const Words& command_line) {
    for (const Subcommand& subcommand : subcommands) {
        if (command_line.size() > 1 && command_line[1] == subcommand.name)
            return subcommand.handler;
    }
    foundation::err_fatal(
        platform::format_text("usage : %s {echo|which|env|exec|kill|stat|dir|what|dump} [-sv] ...\n"
                              "    s : silent mode (no warnings).\n"
                              "    v : verbose mode. \n",
                              command_line.empty() ? "zonetool" : command_line.front()));
}

}  // namespace

int zonetool_main(const Words& command_line) {
    const SubcommandHandler handler = chosen_handler(command_line);
    const Invocation call = clean_words(command_line.front(), std::span(command_line).subspan(2));
    foundation::err_set_quiet(call.silent);
    foundation::err_set_verbose(call.verbose);

    const int exit_code = handler(call);
    if (platform::console_failed()) {
        throw platform::IoError("standard output", "not completely written");
    }
    return exit_code;
}

}  // namespace fravel::zonetool
