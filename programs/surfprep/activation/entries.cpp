/*
 * Turns texts of the activation list into entries and back, and stores them as records of the work
 * zone. `liactv` searches the records with `parse_entry`, `ecactv` writes them with `entry_text`,
 * and the numbered functions only fix the state. The record number ties the two sides together:
 * `liactv` sets it on the entry it finds, and `ecactv` overwrites the record it names. Since
 * writing can move an entry, a caller that needs the entry again must use the number returned.
 */
#include "programs/surfprep/activation/entries.hpp"

#include <algorithm>
#include <vector>

#include "foundation/space/separator.hpp"
#include "foundation/workzone/zone.hpp"
#include "platform/io/layout.hpp"
#include "support/run/require.hpp"
#include "support/text/charfuns.hpp"

namespace fravel::surfprep {
namespace {

using support::require_ok;

constexpr std::string_view list_file = "$FRVZONE/zone.inf";

constexpr std::size_t most_words = 10;
constexpr std::size_t longest_record = 239;

constexpr std::size_t state_word = 0;
constexpr std::size_t file_word = 1;
constexpr std::size_t factor_word = 2;
constexpr std::size_t level_word = 3;

std::optional<int> integer_of(std::string_view word) {
    return platform::read_i(platform::columns(word, 0, 10));
}

// A number outside the plausible range counts as no number at all.
std::optional<float> factor_of(std::string_view word) {
    const std::optional<double> value = platform::read_f(word, 0);
    if (!value || !is_plausible(*value)) return std::nullopt;
    return static_cast<float>(*value);
}

}  // namespace

std::optional<ActivationEntry> parse_entry(std::string_view text) {
    const std::vector<std::string_view> words = support::decmot(text, most_words);
    // Four words are the least: `1 a.dat 0.5` lacks a level and is no entry.
    if (words.size() <= level_word) return std::nullopt;
    const std::optional<int> state = integer_of(words[state_word]);
    if (!state) return std::nullopt;

    // A state outside 1 to 4 is kept, not refused, and a search for any state still finds the
    // entry.
    ActivationEntry entry{.state = EntryState{*state},
                          .file = std::string(words[file_word]),
                          .factor = factor_of(words[factor_word]).value_or(0),
                          .level = EntryLevel{integer_of(words[level_word]).value_or(0)}};
    for (std::size_t i = level_word + 1; i < words.size(); ++i) {
        entry.rest.append(entry.rest.empty() ? "" : "  ").append(words[i]);
    }
    return entry;
}

bool fits_a_record(std::string_view text) {
    return text.size() <= longest_record;
}

std::optional<std::string_view> entry_fault(std::string_view text) {
    const std::optional<ActivationEntry> entry = parse_entry(text);
    if (!entry) return std::nullopt;
    // `parse_entry` has turned an unreadable factor or level into 0, so the words are split again
    // to tell that from a written 0. Its success also means that there are four words to index.
    const std::vector<std::string_view> words = support::decmot(text, most_words);
    if (!factor_of(words[factor_word]) || !integer_of(words[level_word])) {
        return "a state, a file name without blanks, a factor under a million and a whole number "
               "as level";
    }
    // Both forms must fit, because the text is first appended as it stands and later rewritten by
    // `ecactv`. Rewriting can lengthen it: a factor `1` becomes `1.000`.
    if (!fits_a_record(text) || !fits_a_record(entry_text(*entry))) {
        return "an entry that a record has room for, with three decimals to its factor";
    }
    return std::nullopt;
}

std::string entry_text(const ActivationEntry& entry) {
    using platform::field_i;
    std::string text =
        platform::layout_apart(field_i(static_cast<int>(entry.state), 2), " ", entry.file, " ",
                               platform::field_f(entry.factor, 7, 3), " ",
                               field_i(static_cast<int>(entry.level), 2), " ", entry.rest);
    const auto both_blank = [](char a, char b) { return a == ' ' && b == ' '; };
    // Each run of blanks shrinks to one: a factor of 0.5 fills its 7 columns as two blanks and
    // `0.500`, and only one blank is left before it.
    text.erase(std::unique(text.begin(), text.end(), both_blank), text.end());
    text.resize(support::longch(text));
    return text;
}

int append_entry_text(std::string_view text) {
    return require_ok(foundation::zone_put_su(foundation::append_record, text), list_file, "write");
}

int ecactv(const ActivationEntry& entry) {
    const std::string text = entry_text(entry);
    if (entry.number == 0) return append_entry_text(text);
    if (foundation::zone_put_su(entry.number, text)) return entry.number;

    // The copy comes first, so that no failure loses the entry.
    const int moved = append_entry_text(text);
    require_ok(foundation::zone_del_su(entry.number), list_file, "write");
    return moved;
}

int ecactn(EntryState state, ActivationEntry entry) {
    entry.state = state;
    return ecactv(entry);
}

int ecact1(const ActivationEntry& entry) {
    return ecactn(EntryState::surfaces, entry);
}

int ecact2(const ActivationEntry& entry) {
    return ecactn(EntryState::limit_curves, entry);
}

int ecact3(const ActivationEntry& entry) {
    return ecactn(EntryState::shown_surfaces, entry);
}

int ecact4(const ActivationEntry& entry) {
    return ecactn(EntryState::late_limit_curves, entry);
}

std::optional<ActivationEntry> liactv(int after, EntryState state) {
    while (true) {
        const Result<foundation::TextRecord> record = foundation::zone_get_su(after);
        // A list file that does not exist counts as an empty list; other errors throw.
        if (record.error() == WF_NOTFOUND || record.error() == WF_NOFILE) return std::nullopt;
        require_ok(record.error(), list_file, "read");

        // Advanced before the record is judged, or one that holds no entry would be read again
        // without end.
        after = record->number;
        std::optional<ActivationEntry> entry = parse_entry(record->value);
        if (entry && (state == EntryState::any || entry->state == state)) {
            // The text does not hold its record number; with 0 left here, `ecactv` would append a
            // second copy instead of overwriting this record.
            entry->number = after;
            return entry;
        }
    }
}

std::optional<ActivationEntry> liact0(int after) {
    return liactv(after, EntryState::any);
}

std::optional<ActivationEntry> liact1(int after) {
    return liactv(after, EntryState::surfaces);
}

std::optional<ActivationEntry> liact2(int after) {
    return liactv(after, EntryState::limit_curves);
}

std::optional<ActivationEntry> liact3(int after) {
    return liactv(after, EntryState::shown_surfaces);
}

std::optional<ActivationEntry> liact4(int after) {
    return liactv(after, EntryState::late_limit_curves);
}

}  // namespace fravel::surfprep
