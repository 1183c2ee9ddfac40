/*
 * Turns format text into groups of fields and back. Two parsers take the tokens a caller writes:
 * the one for direct files merges runs and limits what it accepts, the one for typed records keeps
 * a group for each token. `text` and `read_stored` convert between groups and the fixed
 * five-character form in files. All the readers share the same scanning helpers, which return
 * views into the text they are given.
 */
#include "foundation/records/record_format.hpp"

#include <algorithm>
#include <optional>

#include "platform/io/text.hpp"

namespace fravel::foundation {
namespace {

constexpr std::string_view field_letters = "LCWIRDS";
constexpr std::size_t count_digits = 3;

// The cast is valid because each `FieldType` has its letter as its value. Small letters are
// refused.
std::optional<FieldType> type_of_letter(char letter) {
    if (field_letters.find(letter) == std::string_view::npos) return std::nullopt;
    return static_cast<FieldType>(letter);
}

std::size_t field_size(FieldType type) {
    switch (type) {
        case FieldType::word: return 2;
        case FieldType::integer:
        case FieldType::real: return 4;
        case FieldType::double_real: return 8;
        default: return 1;
    }
}

std::string_view leading_digits(std::string_view text) {
    const auto* const end = std::ranges::find_if_not(text, platform::is_digit);
    return {text.begin(), end};
}

/// Stops growing just above what a group can count.
int count_of(std::string_view digits) {
    // The cap keeps a long run of digits from overflowing: "99999" goes 9, 99, 999, 1000, 1000. No
    // digits give 0, which the callers treat in their own ways.
    int count = 0;
    for (const char digit : digits) {
        count = std::min(10 * count + (digit - '0'), RecordFormat::most_fields_in_group + 1);
    }
    return count;
}

bool separates_tokens(char c) {
    return platform::is_blank(c) || c == ',';
}

std::string_view skip_separators(std::string_view text) {
    return {std::ranges::find_if_not(text, separates_tokens), text.end()};
}

}  // namespace

std::string RecordFormat::text() const {
    // Keeps the last decimal digit, so a count of 27 characters becomes "027C ". Counts must lie
    // from 0 to 999 to survive this.
    const auto digit = [](int value) { return static_cast<char>('0' + value % 10); };
    std::string stored;
    stored.reserve(text_size());
    for (const auto& [count, type] : groups) {
        stored +=
            {digit(count / 100), digit(count / 10), digit(count), static_cast<char>(type), ' '};
    }
    return stored;
}

std::size_t RecordFormat::record_length() const {
    std::size_t length = 0;
    // For "003C 001I 004R " this gives 3 + 4 + 16 = 23 bytes.
    for (const FieldGroup group : groups) length += group.count * field_size(group.type);
    return length;
}

bool RecordFormat::read_stored(std::string_view stored) {
    groups.clear();
    for (std::size_t at = 0; at < stored.size(); at += group_text_size) {
        const std::string_view group = stored.substr(at, group_text_size);
        const std::string_view digits = leading_digits(group);
        // The second test catches a text that ends after three digits, where there would be no
        // letter to look at. The last group may lack its blank.
        if (digits.size() != count_digits || group.size() == count_digits) return false;

        const std::optional<FieldType> type = type_of_letter(group[count_digits]);
        if (!type || groups.size() == most_groups) return false;
        groups.push_back({count_of(digits), *type});
    }
    return true;
}

Result<RecordFormat> parse_direct_format(std::string_view tokens) {
    RecordFormat format;
    std::vector<FieldGroup>& groups = format.groups;
    for (std::string_view rest = platform::trim_right(tokens); !rest.empty();) {
        rest = skip_separators(rest);
        const std::string_view digits = leading_digits(rest);
        // Besides a fourth digit, this refuses a count without a letter and a comma at the end,
        // after which `rest` is empty.
        if (digits.size() > count_digits || digits.size() == rest.size()) return WF_SYNTAX;

        const std::optional<FieldType> type = type_of_letter(rest[digits.size()]);
        if (!type || *type == FieldType::string) return WF_SYNTAX;
        rest.remove_prefix(digits.size() + 1);

        if (groups.empty() || groups.back().type != *type) {
            // A group that counted nothing gives way when another type follows, before the limit
            // is tested: "0I 2R" leaves only the reals.
            if (!groups.empty() && groups.back().count == 0) groups.pop_back();
            if (groups.size() == RecordFormat::most_groups) return WF_SYNTAX;
            groups.push_back({0, *type});
        }
        // A letter alone counts as one, so "3I,2I R" gives five integers and one real. Both
        // numbers are at most 999, so the sum cannot overflow before the test.
        groups.back().count += digits.empty() ? 1 : count_of(digits);
        if (groups.back().count > RecordFormat::most_fields_in_group) return WF_SYNTAX;
    }
    // Refuses an empty text as well as one whose counts are all zero.
    if (format.record_length() == 0) return WF_SYNTAX;
    return format;
}

Result<RecordFormat> parse_typed_format(std::string_view tokens) {
    RecordFormat format;
    for (std::string_view rest = skip_separators(tokens); !rest.empty();) {
        const std::string_view token(rest.begin(), std::ranges::find_if(rest, separates_tokens));
        rest = skip_separators(rest.substr(token.size()));

        const std::size_t letter = token.find_first_of(field_letters);
        // Here a count of zero or none becomes 1, unlike in a direct format.
        const int count = std::max(count_of(leading_digits(token)), 1);
        if (letter == std::string_view::npos) return WF_SYNTAX;
        if (count > RecordFormat::most_fields_in_group) return WF_SYNTAX;
        if (format.groups.size() == RecordFormat::most_groups) return WF_TOOSMALL;
        format.groups.push_back({count, static_cast<FieldType>(token[letter])});
    }
    return format;
}

}  // namespace fravel::foundation
