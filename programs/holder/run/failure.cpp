/*
 * Reports a failure on the console, then in the toolpath's journal if a toolpath is given, and
 * last through trterr with the failure status. The journal's result is dropped, so a failure there
 * does not stop the final report.
 */
#include "programs/holder/run/failure.hpp"

#include <string>

#include "platform/os/console.hpp"
#include "programs/holder/run/journal.hpp"
#include "support/run/trterror.hpp"

namespace fravel::holder {
namespace {

constexpr int failed_status = 3;
constexpr std::size_t longest_journal_text = 239;

std::string filled(std::string_view pattern, std::string_view subject) {
    std::string text(pattern);
    const std::size_t place = text.find("%s");
    // Only the first placeholder is replaced; a pattern without one is returned unchanged.
    return place == std::string::npos ? text : text.replace(place, 2, subject);
}

}  // namespace

void fail(std::optional<int> toolpath, const Failure& failure, std::string_view subject) {
    platform::console_line("\a*** " + filled(failure.console_line, subject));
    const std::string text =
        std::to_string(failed_status) + " *** " + filled(failure.text, subject);
    if (toolpath) {
        // Should the journal fail as well, the report and the run marker still tell.
        static_cast<void>(
            put_journal_text(*toolpath, JREC_STATUS, text.substr(0, longest_journal_text)));
    }
    // Gets the whole text; only the journal's copy is cut.
    support::trterr(failed_status, text);
}

}  // namespace fravel::holder
