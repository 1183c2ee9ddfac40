/*
 * Turns the end of a program's body, normal or by exception, into an exit code, and remembers the
 * first file that lost output. An error that a destructor could only note is thus raised later, by
 * `require_no_lost_output`.
 */
#include "platform/io/stop.hpp"

#include <new>

#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "platform/os/process.hpp"

namespace fravel::platform {
namespace {

/// Never destroyed: files may still close while the process ends.
std::string& first_lost_file() {
    static auto* const name = new std::string;
    return *name;
}

int fail_with(std::string_view report) {
    console_error_line(report);
    return IoError::exit_code;
}

}  // namespace

IoError::IoError(std::string_view file, std::string_view problem)
    : std::runtime_error(format_text("Input/output error in '%s': %s", file, problem)) {}

IoError::IoError(std::string_view file, std::string_view place, std::string_view problem)
    : std::runtime_error(format_text("Input/output error in '%s', %s: %s", file, place, problem)) {}

void note_lost_output(std::string_view file) {
    // An empty name stands for no loss; later losses do not replace the first.
    if (first_lost_file().empty()) first_lost_file() = file;
}

void require_no_lost_output() {
    if (!first_lost_file().empty()) throw IoError(first_lost_file(), "not completely written");
}

int run_program(const std::function<int()>& body) {
    survive_failed_writes();
    try {
        const int exit_code = body();
        // Inside the `try`, so that a loss noted while `body` ran turns its normal return into
        // exit code 2.
        require_no_lost_output();
        console_flush();
        return exit_code;
    } catch (const Stop& stop) {
        console_flush();
        return stop.exit_code;
    } catch (const IoError& error) {
        // This handler must precede the one for `std::exception`, a base of `IoError`, which would
        // report an internal error instead.
        return fail_with(error.what());
    } catch (const std::bad_alloc&) {
        return fail_with("Out of memory");
    } catch (const std::exception& error) {
        return fail_with(format_text("Internal error: %s", error.what()));
    }
}

}  // namespace fravel::platform
