// What the work-zone file and the tool journals have in common: typed records, addressed by their
// number in the file, from 1. Each access takes the file's lock and releases it again.
//
// A get takes the number after which to look and yields the next live record of its kind, or
// `WF_NOTFOUND` when there is none:
//
//     for (auto entry = zone_get_su(from_start); entry; entry = zone_get_su(entry->number)) ...
//
// A put takes a place and yields the number of the record written. The place is `append_record`,
// the number of a record to rewrite, or -k to reuse a deleted record beyond the first k.
#pragma once

#include <cstdint>
#include <string>

namespace fravel::foundation {

inline constexpr int from_start = 0;     ///< For a get.
inline constexpr int append_record = 0;  ///< For a put.
inline constexpr int reuse_record = -1;  ///< For a put: a deleted record that fits, else append.
inline constexpr int every_record = 0;   ///< For a delete: all the records of the kind.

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

/// A text of at most 239 characters.
using TextRecord = Record<std::string>;

}  // namespace fravel::foundation
