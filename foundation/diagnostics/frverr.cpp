/*
 * Sends each message through a replaceable handler, by default one that writes a console line. Two
 * process-wide flags steer only the default handlers; installed ones get every report and must
 * filter for themselves.
 */
#include "foundation/diagnostics/frverr.hpp"

#include <utility>

#include "platform/io/stop.hpp"
#include "platform/os/console.hpp"

namespace fravel::foundation {
namespace {

constexpr int fatal_exit_code = -1;

bool quiet = false;
bool verbose = false;

/// Never destroyed: files that close at the end of the process may still have something to say.
ErrorHandlers& installed_handlers() {
    static auto* const handlers = new ErrorHandlers;
    return *handlers;
}

void show(std::string_view text) {
    if (verbose) {
        platform::console_line(text);
    } else {
        platform::console_error_line(text);
    }
}

}  // namespace

bool err_set_quiet(bool on) {
    return std::exchange(quiet, on);
}

bool err_set_verbose(bool on) {
    return std::exchange(verbose, on);
}

void err_warning(std::string_view text) {
    // Verbose mode overrides quiet mode.
    if (verbose || !quiet) show(text);
}

void err_fatal(std::string_view text) {
    // Shown whatever the flags say; `verbose` only picks the stream.
    show(text);
    throw platform::Stop{fatal_exit_code};
}

void err_trace(std::string_view text) {
    if (verbose) show(text);
}

ErrorHandlers err_set_handlers(ErrorHandlers handlers) {
    return std::exchange(installed_handlers(), std::move(handlers));
}

void report_warning(std::string_view text) {
    installed_handlers().warning(text);
}

void report_trace(std::string_view text) {
    installed_handlers().trace(text);
}

void report_fatal(std::string_view text) {
    // A handler may leave by an exception of its own; if it returns, the throw below keeps the
    // promise of `[[noreturn]]`.
    installed_handlers().fatal(text);
    throw platform::Stop{fatal_exit_code};
}

}  // namespace fravel::foundation
