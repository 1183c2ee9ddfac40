// The records of an open work-zone file or journal: a state, two letters for the kind, a payload.
#pragma once

#include <string>
#include <string_view>

#include "foundation/records/fichbin.hpp"
#include "foundation/workzone/kinds.hpp"

namespace fravel::foundation {

enum class RecordState : char {
    live = ' ',
    deleted = 'X',
    reserved = 'x',  ///< Deleted, and promised to some writer: never reused here.
};

/// What can be told of a record without knowing its kind.
struct ZoneRecord {
    RecordState state = RecordState::live;
    KindLetters letters{};
    int payload_size = 0;

    [[nodiscard]] bool is_live() const {
        return state != RecordState::deleted && state != RecordState::reserved;
    }
};

/// `WF_READERR` when the file has no such record, or is damaged on the way to it.
Result<ZoneRecord> inspect_record(Unit& file, int number);

/// The next live record of the kind.
Result<int> find_kind(Unit& file, int after, const Kind& kind);

/// The value of a record that must have the kind's format.
Result<std::string> read_record(Unit& file, int number, const Kind& kind);

/// The first deleted record from `first` on that could take the value; else `append_record`.
Result<int> free_slot(Unit& file, int first, const Kind& kind, std::string_view value);

/// Rewrites a record, or appends one for `append_record`, and returns its number.
Result<int> write_record(Unit& file, int place, const Kind& kind, std::string_view value,
                         RecordState state = RecordState::live);

/// Marks the record deleted, whatever it holds.
WfError mark_deleted(Unit& file, int number);

/// Deletes one record of the kind, or `every_record`.
WfError delete_kind(Unit& file, int record, const Kind& kind);

/// Deletes every record beyond the first `kept`.
WfError delete_after(Unit& file, int kept);

}  // namespace fravel::foundation
