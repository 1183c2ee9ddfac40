/*
 * Turns the two letters of a kind into its row or description, and settles how many bytes a value
 * of each payload takes in a record. `kept_part` limits a value by the sizes from `payload_size`,
 * and `without_padding` undoes the padding of a text. Nothing is remembered between calls.
 */
#include "foundation/workzone/kinds.hpp"

#include <algorithm>

#include "foundation/records/rw_seq.hpp"
#include "platform/io/text.hpp"

namespace fravel::foundation {
namespace {

/// Texts are padded to a multiple of this, so that a record can take a somewhat longer one later.
constexpr int text_block = 80;
constexpr int longest_text = 3 * text_block - 1;

}  // namespace

int kind_index(std::span<const Kind> table, KindLetters letters) {
    const auto row = std::ranges::find(table, letters, &Kind::letters);
    return row == table.end() ? 0 : static_cast<int>(row - table.begin()) + 1;
}

Kind numbered_kind(int number) {
    // Needs a number from 0 to 99: 7 gives "07", but 100 would give ':' as its first character.
    return {{static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)}};
}

std::optional<Kind> kind_of(std::span<const Kind> table, KindLetters letters) {
    // The table goes first, so a row whose letters are two digits wins over the plain numbered
    // text.
    if (const int row = kind_index(table, letters); row != 0) return table[row - 1];
    if (std::ranges::all_of(letters, platform::is_digit)) return Kind{letters};
    return std::nullopt;
}

std::string_view format_of(Payload payload) {
    switch (payload) {
        case Payload::integer: return "001C 002C 001I ";
        case Payload::real: return "001C 002C 001R ";
        case Payload::pair: return "001C 002C 002I ";
        case Payload::point: return "003C 001I 004R ";
        default: return "001C 002C 001S ";
    }
}

Result<std::string_view> kept_part(Payload payload, std::string_view value) {
    if (payload == Payload::text) {
        if (std::ssize(value) > longest_text) return WF_TOOLONG;
        return value;
    }
    const int size = payload_size(payload, value);
    if (std::ssize(value) < size) return WF_TOOSMALL;
    return value.substr(0, size);
}

int payload_size(Payload payload, std::string_view value) {
    switch (payload) {
        case Payload::integer: return sizeof(std::int32_t);
        case Payload::real: return sizeof(float);
        case Payload::pair: return sizeof(IntegerPair);
        case Payload::point: return sizeof(JournalPoint);
        // Whole blocks with room for at least one more character, plus one byte: 79 characters
        // take 81 bytes, 80 take 161 and 239 take 241.
        default: return 1 + (static_cast<int>(value.size()) / text_block + 1) * text_block;
    }
}

std::string_view without_padding(Payload payload, std::string_view value) {
    if (payload != Payload::text) return value;
    // For a text of padding alone the search yields npos, and npos + 1 wraps to 0: the result is
    // empty.
    return value.substr(0, value.find_last_not_of(string_padding) + 1);
}

}  // namespace fravel::foundation
