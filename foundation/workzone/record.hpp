// What the work-zone file and the tool journals have in common: typed records, addressed by their
// number in the file, from 1. Each access takes the file's lock and releases it again.
//
// A get takes the number after which to look and yields the next live record of its kind, or
// `WF_NOTFOUND` when there is none:
//
//     for (auto entry = zone_get_su(from_start); entry; entry = zone_get_su(entry->number)) ...
//
// A put takes a place and yields the number of the record written. The place is `append_record`,
// the number of a record to rewrite, or -k to reuse a deleted record from record k on.
//
// A delete takes a record's number or `every_record`. A number that the file does not have is
// `WF_READERR`, and so is `every_record` when the file has no record at all.
//
// A numeric code names a kind: 100 plus its row in the file's table. Any other code names the
// numbered text records "00" to "99" by its last two digits. The value that goes with a code is
// the text, or the bytes of the numbers.
//
// A get whose name ends in `_f` fills a field instead, with blanks after the value and all blanks
// after a failure, and yields the record's number. A text is cut to the field; numbers that do not
// fit are `WF_TOOSMALL`; in memory mode either is `WF_TOOLONG`. A put stores trailing blanks too.
#pragma once

#include <cstdint>
#include <string>

namespace fravel::foundation {

inline constexpr int from_start = 0;     ///< For a get.
inline constexpr int append_record = 0;  ///< For a put.
inline constexpr int reuse_record = -1;  ///< For a put: a deleted record that fits, else append.
inline constexpr int every_record = 0;   ///< For a delete: all the records of the kind.
inline constexpr int whole_file = -1;    ///< The code that makes a delete remove the file.

/// The numeric code of a kind is this plus its row, counted from 1.
inline constexpr int kind_code_base = 100;

template <class Value>
struct Record {
    int number;
    Value value;
};

struct IntegerPair {
    std::int32_t first = 0;
    std::int32_t second = 0;

    friend bool operator==(IntegerPair, IntegerPair) = default;
};

/// A point of a journal, as it also lies in the bytes that go with its numeric code.
struct JournalPoint {
    float x = 0;
    float y = 0;
    float z_max = 0;
    float z_min = 0;
    std::int32_t type = 0;

    friend bool operator==(JournalPoint, JournalPoint) = default;
};

/// A text of at most 239 characters.
using TextRecord = Record<std::string>;

}  // namespace fravel::foundation
