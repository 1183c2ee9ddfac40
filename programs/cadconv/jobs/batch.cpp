/*
 * Lets a conversion job answer a translator's questions. `inibatch` turns the first pending job
 * into a file of keyword lines, and `litrep` later looks each answer up there, so it must run
 * second.
 */
#include "programs/cadconv/jobs/batch.hpp"

#include "foundation/records/fichbin.hpp"
#include "platform/io/text.hpp"
#include "programs/cadconv/dialogue/dialogue.hpp"
#include "programs/cadconv/files/cad_input.hpp"
#include "programs/cadconv/jobs/line_file.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::cadconv {
namespace {

constexpr std::string_view request_file = "$TMP/int.tmp";
constexpr std::string_view answer_file = "$TMP/intread.tmp";

void delete_if_present(std::string_view name) {
    // The result is dropped because a file that is not there is no error.
    static_cast<void>(foundation::fb_delete_f(name));
}

}  // namespace

std::optional<Batch> inibatch(Interface interface) {
    if (!support::exific(request_file)) {
        // Answers left by an earlier run must not outlive it.
        delete_if_present(answer_file);
        return Batch{};
    }
    // The request is used up even when no job is found below.
    delete_if_present(request_file);

    const auto job = first_pending_job([&](Interface other) { return other == interface; });
    if (!job) return std::nullopt;

    delete_if_present(answer_file);
    write_line_file(expanded(answer_file), {"SURFIN  " + job->input, "SURFOUT " + job->output,
                                            job->wants_surfaces ? "TYPE S" : "TYPE C", "SELECT"});
    return Batch{.job = job->record};
}

std::optional<std::string> litrep(std::string_view keyword) {
    support::Opened<platform::TextReader> file = support::ouvseq(answer_file);
    if (!file) return std::nullopt;

    while (const auto line = file->next_line()) {
        const std::string_view text = platform::trim(*line);
        // "SURFIN  ori/test.spa" yields "ori/test.spa"; the trim removes the second blank. A
        // keyword alone, such as "SELECT", gives an empty text, not nothing.
        if (before(text, ' ') == keyword) return std::string(platform::trim(after(text, ' ')));
    }
    return std::nullopt;
}

}  // namespace fravel::cadconv
