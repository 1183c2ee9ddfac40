/*
 * Prints a chosen range of records from a binary file. frvdump opens the file, turns the words
 * after the first into a RecordRange, and has print_records skip to its start and print until the
 * range or the file ends.
 */
#include "programs/zonetool/inspection/dump.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "programs/zonetool/inspection/inspected_file.hpp"
#include "programs/zonetool/inspection/record_printer.hpp"

namespace fravel::zonetool {
namespace {

using foundation::Unit;
using platform::console_line;

struct RecordRange {
    static constexpr int to_the_end = 0;

    int first = 1;
    int last = to_the_end;

    // Takes 64 bits because the counter goes one past the last record, which may be the largest
    // int.
    [[nodiscard]] bool reaches(std::int64_t record) const {
        return last == to_the_end || record <= last;
    }
};

/// The number at the start of the text. One that is too large lies beyond every record.
std::optional<int> leading_number(std::string_view text) {
    int number = 0;
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), number).ec;
    if (error == std::errc::invalid_argument) return std::nullopt;
    if (error == std::errc{}) return number;
    // Here the number did not fit: 99999999999 becomes the largest int, and its negative becomes
    // 0.
    return text.starts_with('-') ? 0 : std::numeric_limits<int>::max();
}

/// "+N" sets the last record, "-N" the first, and any other word the `unsigned_end`.
RecordRange with_word(RecordRange range, std::string_view word, int RecordRange::*unsigned_end) {
    int RecordRange::*end = unsigned_end;
    if (word.starts_with('+') || word.starts_with('-')) {
        end = word.starts_with('+') ? &RecordRange::last : &RecordRange::first;
        word.remove_prefix(1);
    } else {
        // Skips to the first digit, so "n25" gives 25. A word without digits ends up empty and
        // leaves the range as it was.
        word = {std::ranges::find_if(word, platform::is_digit), word.end()};
    }
    range.*end = leading_number(word).value_or(range.*end);
    return range;
}

// "5 20" and "20 5" both give 5 to 20, "+20" gives 1 to 20, and "-5" gives 5 to the end. A sign
// overrides the word's position.
RecordRange read_range(std::span<const std::string> words) {
    RecordRange range;
    if (!words.empty()) range = with_word(range, words[0], &RecordRange::first);
    if (words.size() > 1) range = with_word(range, words[1], &RecordRange::last);

    // An open end is 0 and must not be swapped, or it would become the first record.
    if (0 < range.last && range.last < range.first) std::swap(range.first, range.last);
    return {std::max(range.first, 1), std::max(range.last, RecordRange::to_the_end)};
}

// Direct files jump by record number, while sequential ones have to read their way forward. A
// count of 0 reads nothing in either case.
WfError skip_records(Unit& unit, int count) {
    if (count > 0 && !unit.header().sequential) return foundation::fb_read_rec(unit, count);

    WfError error = WF_OK;
    for (int i = 0; i < count && error == WF_OK; ++i) error = foundation::fb_read_next(unit);
    return error;
}

WfError print_records(Unit& unit, RecordRange range) {
    RecordPrinter printer(unit);
    WfError error = skip_records(unit, range.first - 1);
    for (std::int64_t record = range.first; error == WF_OK && range.reaches(record); ++record) {
        error = foundation::fb_read_next(unit);
        if (error == WF_OK) error = printer.dump_print_record(record);
    }
    // Running out of records is the normal end of an open range, so it is no error by itself;
    // holds_its_records then decides.
    if (error != WF_OK && error != WF_NOTFOUND) return error;
    return holds_its_records(unit) ? WF_OK : WF_READERR;
}

}  // namespace

int frvdump(const Invocation& call) {
    if (call.words.empty()) {
        return fail_with_usage(call, "affiche le contenu d'un fichier binaire Fravel");
    }
    std::optional<Unit> unit = open_inspected(call, console_line);
    if (!unit) return failure;
    if (!unit->header().debug) {
        console_line(" - mode 'no debug' -- format inconnu");
        // A file without debug information cannot be listed, yet this counts as success.
        return 0;
    }

    if (!unit->header().sequential) {
        console_line(platform::format_text(" - format : '%s'", direct_format(*unit)));
    }
    const WfError error = print_records(*unit, read_range(std::span(call.words).subspan(1)));
    if (error == WF_OK) return 0;
    console_line(library_error(call, error));
    return failure;
}

}  // namespace fravel::zonetool
