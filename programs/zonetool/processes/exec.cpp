#include "programs/zonetool/processes/exec.hpp"

#include <array>

#include "foundation/diagnostics/frverr.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "platform/os/process.hpp"
#include "programs/zonetool/processes/wsystem.hpp"

namespace fravel::zonetool {
namespace {

using foundation::err_fatal;
using platform::format_text;

constexpr std::size_t longest_line = 127;

constexpr std::string_view option_letters = "Scdfiw";
constexpr std::array<StartFlag, option_letters.size()> option_flags = {
    WS_SHELL, WS_NEW_CONSOLE, WS_DETACHED, WS_FORCE, WS_ICONIFY, WS_WAIT};

/// Stops the program with the usage text of exec.
[[noreturn]] void exec_usage() {
    err_fatal(
        "usage : frvexec\t[-fcwi] command [arguments]\n"
        "   -f : force command name (no search).\n"
        "   -c : open new console.\n"
        "   -w : wait (forced if -c is not specified).\n"
        "   -i : iconify (ignored if -c is not specified).\n");
}

StartFlags flags_of(const OptionsAndOperands& given) {
    StartFlags flags = 0;
    for (std::size_t i = 0; i < option_letters.size(); ++i) {
        if (given.has_option(option_letters[i])) flags |= option_flags[i];
    }
    return flags;
}

/// An option that exec does not know stands where the name of the command should.
bool names_a_command(const OptionsAndOperands& given) {
    if (!without_letters(given.options, option_letters).empty()) return false;
    return !given.operands.empty() && !given.operands.front().empty() &&
           !given.operands.front().starts_with(' ');
}

}  // namespace

int frvexec(const Invocation& call) {
    const OptionsAndOperands given = split_options(call.words);
    const StartFlags flags = flags_of(given);
    if (!only_starts_shell(flags) && !names_a_command(given)) exec_usage();

    // A shell launch has passed this test before its paths and quotes were added, and the copy of
    // the utility that made it would never hear of a refusal.
    const Words command(given.operands.begin(), given.operands.end());
    const std::string line = joined(command);
    if (line.size() > longest_line && !is_shell_launch(command, flags)) {
        err_fatal("FRVexec : command line is too long.");
    }

    // Whatever the shell starts stays below the copy, also once a process between them has ended,
    // so that kill finds it all.
    if (runs_shell_as_copy(command, flags)) platform::hold_descendants();

    const std::string title = (flags & WS_SHELL) != 0 ? "Fravel" : line.substr(0, line.find(' '));
    const std::optional<int> process = Launcher().wsystem(command, title, flags);
    if (!process) err_fatal(format_text("FRVexec : process creation error for '%s'", line));

    if ((flags & WS_WAIT) == 0) {
        platform::console_line(format_text("Fravel Process %8X running", *process));
    }
    return platform::exit_code_holds_process_id ? *process : 0;
}

}  // namespace fravel::zonetool
