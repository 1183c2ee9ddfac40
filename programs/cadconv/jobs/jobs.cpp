/*
 * Keeps the conversion jobs, each one a text record of words separated by blanks. Searching walks
 * the records by number and turns each into a job if it is complete and pending. Finishing a job
 * rebuilds its text with a new status and stores it under the same number, or as a new record if
 * that fails. `trtlis` announces a pending job through marker files, and the tst functions supply
 * sample entries.
 */
#include "programs/cadconv/jobs/jobs.hpp"

#include <string_view>
#include <vector>

#include "foundation/workzone/zone.hpp"
#include "platform/io/layout.hpp"
#include "platform/io/stop.hpp"
#include "programs/cadconv/dialogue/dialogue.hpp"
#include "programs/cadconv/jobs/line_file.hpp"
#include "support/text/charfuns.hpp"

namespace fravel::cadconv {
namespace {

using foundation::TextRecord;
using foundation::zone_get_su;
using foundation::zone_put_su;
using platform::IoError;

constexpr std::string_view job_list = "zone.inf";

// Positions of the words in an entry. In "1 ./test1.frv 0.0 2 5 0 ori/test.spa 1" the state is 1,
// the output ./test1.frv, the interface 5, the input ori/test.spa and the status the final 1.
constexpr std::size_t most_words = 10;
constexpr std::size_t state_word = 0;
constexpr std::size_t output_word = 1;
constexpr std::size_t interface_word = 4;
constexpr std::size_t input_word = 6;
constexpr std::size_t status_word = 7;

std::optional<int> integer_of(std::string_view word) {
    return platform::read_i(platform::columns(word, 0, 10));
}

std::optional<ConversionJob> as_pending_job(const TextRecord& entry) {
    const std::vector<std::string_view> words = support::decmot(entry.value, most_words);
    // The status is the last word needed, so this one test covers all the indices used below.
    if (words.size() <= status_word) return std::nullopt;

    const std::optional<int> state = integer_of(words[state_word]);
    const std::optional<int> interface = integer_of(words[interface_word]);
    // An unreadable status is an empty optional, which equals no number and so counts as not
    // pending.
    const bool pending = integer_of(words[status_word]) == static_cast<int>(JobStatus::pending);
    if (!state || !interface || !pending) return std::nullopt;
    // States 1 and 3 ask for surfaces; any other number leaves the flag false. The words are views
    // into the entry, so the names are copied into the job.
    return ConversionJob{.record = entry.number,
                         .wants_surfaces = *state == 1 || *state == 3,
                         .output = std::string(words[output_word]),
                         .interface = static_cast<Interface>(*interface),
                         .input = std::string(words[input_word])};
}

/// A marker holds its own name.
void write_marker(std::string_view name) {
    const std::string file = expanded(name);
    write_line_file(file, {file});
}

void append_job(std::string_view text) {
    if (!zone_put_su(foundation::append_record, text)) {
        throw IoError(job_list, "the job cannot be written");
    }
}

std::string text_with_status(int record, JobStatus status) {
    // The lookup gives the entry that follows a number, so asking after `record - 1` finds the
    // record itself. If it is gone, a later one may come back, hence the comparison of the
    // numbers.
    const Result<TextRecord> entry = zone_get_su(record - 1);
    std::vector<std::string_view> words;
    if (entry && entry->number == record) words = support::decmot(entry->value, most_words);
    if (words.size() <= status_word) throw IoError(job_list, "the job is no longer there");

    // `words` holds views, so the digit needs a variable that lives until the text is joined.
    const std::string digit = std::to_string(static_cast<int>(status));
    words[status_word] = digit;
    std::string text;
    for (const std::string_view word : words) text.append(word).append(" ");
    // Removes the blank behind the last word. There is one, since the size was checked above.
    text.pop_back();
    return text;
}

}  // namespace

std::optional<ConversionJob> first_pending_job(const std::function<bool(Interface)>& wanted) {
    // Each step continues from the number just found, so gaps between the numbers do no harm.
    for (auto entry = zone_get_su(foundation::from_start); entry;
         entry = zone_get_su(entry->number)) {
        std::optional<ConversionJob> job = as_pending_job(*entry);
        if (job && wanted(job->interface)) return job;
    }
    return std::nullopt;
}

void trtlis() {
    constexpr int first_marked = 2;
    constexpr int last_marked = 10;

    const auto job = first_pending_job([](Interface other) { return other != Interface::none; });
    if (!job) return;

    const int number = static_cast<int>(job->interface);
    // Interface 5 leaves "$TMP/int.5" and then "$TMP/int.ok"; a number outside 2 to 10 leaves the
    // second marker alone.
    if (number >= first_marked && number <= last_marked) {
        write_marker("$TMP/int." + std::to_string(number));
    }
    write_marker("$TMP/int.ok");
}

void finbatch(int record, JobStatus status) {
    const std::string text = text_with_status(record, status);
    // Storing in place keeps the record's number. The way below gives the job a new one, so the
    // old number must not be used afterwards.
    if (zone_put_su(record, text)) return;

    // The copy comes first, so that no failure loses the entry.
    append_job(text);
    // If the deletion fails, the old entry and its copy are both in the list when the error is
    // thrown.
    if (foundation::zone_del_su(record) != WF_OK) {
        throw IoError(job_list, "the job cannot be replaced");
    }
}

void tstspc() {
    append_job("1 ./test1.frv 0.0 2 5 0 ori/test.spa 1");
}

void tstuni() {
    // State 2 does not ask for surfaces, so this job answers "TYPE C".
    append_job("2 ./test1.frv 0.0 2 4 0 ori/test.uni 1");
}

std::string tstigs() {
    // Unlike its two neighbours, this one returns the entry and adds nothing to the list.
    return "1 ./test1.frv 0.0 2 2 0 /version/960/surface/test1.igs 1";
}

}  // namespace fravel::cadconv
