// Whole records of a sequential file in debug mode, by their number from 1: read, rewritten in
// place or appended in one call. A failure also becomes the unit's error.
//
// A record is reached by walking the chain of lengths, never beyond the header's count. A number
// outside the count is `WF_READERR`; an empty record on the way is `WF_NOTFOUND`.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/records/fichbin.hpp"

namespace fravel::foundation {

/// The value of one field: L, C, W, I, R, D or S.
using FieldValue = std::variant<bool, char, std::int16_t, std::int32_t, float, double, std::string>;

/// Trailing characters of this code take room in a record but are not counted in its string, which
/// leaves room for a longer string later.
inline constexpr char string_padding = '\x01';

/// The stored text for tokens such as "C,2C S".
Result<std::string> rwseq_format(std::string_view format);

/// Stands before the record, so that `fb_read_next` reads it.
WfError rwseq_seek(Unit& unit, int record);

/// Stands after the last record.
WfError rwseq_seek_end(Unit& unit);

/// Makes the record current whatever its format, and shows its data until the next operation.
Result<std::string_view> rwseq_data(Unit& unit, int record);

/// The bytes of the record's data beyond the first three: a state and a kind in the work zone.
Result<int> rwseq_data_length(Unit& unit, int record);

/// The values of a record that must have this format (`WF_SYNTAX`).
Result<std::vector<FieldValue>> rwseq_read(Unit& unit, int record, std::string_view format);

/// Writes one value for each field of the format, and returns the record's number. A `record` below
/// 1 appends. A rewrite keeps the record's length: it needs a format text as long as the old one
/// (`WF_BADTYPE`) and no more data (`WF_TOOSMALL`).
Result<int> rwseq_write(Unit& unit, int record, std::string_view format,
                        std::span<const FieldValue> values);

/// Overwrites the first byte of the record's data.
WfError rwseq_mark(Unit& unit, int record, char mark);

/// Brings the records written and the header that counts them to the file, where they survive the
/// process.
WfError rwseq_commit(Unit& unit);

/// Closes a unit that has nothing left to commit. The header is not written again: another process
/// may have added records since.
WfError rwseq_release(Unit& unit);

}  // namespace fravel::foundation
