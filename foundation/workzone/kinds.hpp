// The kinds of record, and the values that they hold.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/workzone/record.hpp"

namespace fravel::foundation {

enum class Payload { text, integer, real, pair, point };

/// Which deleted records of its format a put may take.
enum class Reuse { any_kind, own_kind };

using KindLetters = std::array<char, 2>;

struct Kind {
    KindLetters letters{'?', '?'};
    Payload payload = Payload::text;
    Reuse reuse = Reuse::any_kind;

    friend bool operator==(const Kind&, const Kind&) = default;
};

/// The row, from 1, of the kind with those letters; 0 when the table has none.
[[nodiscard]] int kind_index(std::span<const Kind> table, KindLetters letters);

/// The kind of the numbered records 0 to 99.
[[nodiscard]] Kind numbered_kind(int number);

/// The kind with those letters: one of the table, or a numbered one.
[[nodiscard]] std::optional<Kind> kind_of(std::span<const Kind> table, KindLetters letters);

/// The format of the whole record.
[[nodiscard]] std::string_view format_of(Payload payload);

/// What a record keeps of a value: `WF_TOOLONG` for a text of 240 characters or more,
/// `WF_TOOSMALL` for too few bytes of numbers.
Result<std::string_view> kept_part(Payload payload, std::string_view value);

/// The bytes that the value takes in a record, with the length and the padding of a text.
[[nodiscard]] int payload_size(Payload payload, std::string_view value);

/// A text less the padding at its end; any other value as it is.
[[nodiscard]] std::string_view without_padding(Payload payload, std::string_view value);

template <class Value>
[[nodiscard]] constexpr Payload payload_of() {
    if (std::is_same_v<Value, std::int32_t>) return Payload::integer;
    if (std::is_same_v<Value, float>) return Payload::real;
    if (std::is_same_v<Value, IntegerPair>) return Payload::pair;
    return std::is_same_v<Value, JournalPoint> ? Payload::point : Payload::text;
}

/// The value that goes with a numeric code.
template <class Value>
[[nodiscard]] std::string to_bytes(const Value& value) {
    if constexpr (payload_of<Value>() == Payload::text) {
        return std::string(value);
    } else {
        return {reinterpret_cast<const char*>(&value), sizeof value};
    }
}

/// The reverse of `to_bytes`.
template <class Value>
[[nodiscard]] Value from_bytes(std::string_view bytes) {
    if constexpr (payload_of<Value>() == Payload::text) {
        return Value(bytes);
    } else {
        Value value{};
        bytes.copy(reinterpret_cast<char*>(&value), sizeof value);
        return value;
    }
}

}  // namespace fravel::foundation
