// The three channels for messages of the service layer: warnings, fatal errors and traces.
#pragma once

#include <functional>
#include <string_view>

namespace fravel::foundation {

/// Quiet mode drops warnings. Returns the previous state.
bool err_set_quiet(bool on);

/// Verbose mode shows traces and sends everything to standard output. Returns the previous state.
bool err_set_verbose(bool on);

/// The default warning handler: one line on standard error.
void err_warning(std::string_view text);

/// The default fatal handler: one line on standard error, then a stop with the exit code -1.
[[noreturn]] void err_fatal(std::string_view text);

/// The default trace handler: one line on standard output, in verbose mode only.
void err_trace(std::string_view text);

/// Where the library sends its messages, each a text without a line end.
struct ErrorHandlers {
    std::function<void(std::string_view)> warning = err_warning;
    std::function<void(std::string_view)> fatal = err_fatal;
    std::function<void(std::string_view)> trace = err_trace;
};

/// Installs the handlers of the process and returns the previous ones.
ErrorHandlers err_set_handlers(ErrorHandlers handlers);

void report_warning(std::string_view text);
void report_trace(std::string_view text);

/// Stops with the exit code -1 even when the installed handler returns.
[[noreturn]] void report_fatal(std::string_view text);

}  // namespace fravel::foundation
