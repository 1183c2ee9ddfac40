// The types of a record's fields, and the text in which files store them: "003C 001I 004R ".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/diagnostics/error_codes.hpp"

namespace fravel::foundation {

/// The type of a field; each value is its letter in a format.
enum class FieldType : char {
    logical = 'L',
    character = 'C',
    word = 'W',
    integer = 'I',
    real = 'R',
    double_real = 'D',
    string = 'S',  ///< A length byte and that many characters; in sequential records only.
};

/// A run of fields of one type.
struct FieldGroup {
    int count = 0;
    FieldType type = FieldType::character;

    friend bool operator==(FieldGroup, FieldGroup) = default;
};

struct RecordFormat {
    static constexpr std::size_t most_groups = 12;
    static constexpr int most_fields_in_group = 999;
    static constexpr std::size_t group_text_size = 5;

    std::vector<FieldGroup> groups;

    /// The text as files store it, without its zero byte.
    [[nodiscard]] std::string text() const;
    [[nodiscard]] std::size_t text_size() const { return groups.size() * group_text_size; }

    /// The bytes of a record of this format, which holds no counted string.
    [[nodiscard]] std::size_t record_length() const;

    /// Takes the groups of a stored text; false when it is malformed.
    [[nodiscard]] bool read_stored(std::string_view stored);

    friend bool operator==(const RecordFormat&, const RecordFormat&) = default;
};

/// The format of a direct file from tokens such as "3I,2I R". Neighbours of one type are merged.
Result<RecordFormat> parse_direct_format(std::string_view tokens);

/// The format of a typed sequential record from tokens such as "C,2C S": one group for each.
Result<RecordFormat> parse_typed_format(std::string_view tokens);

}  // namespace fravel::foundation
