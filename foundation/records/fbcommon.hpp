// The inside of a unit, shared by the modules of the binary record files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/byte_order.hpp"
#include "foundation/records/fichbin.hpp"
#include "platform/io/paged_file.hpp"

namespace fravel::foundation {

/// The header states offsets as 32-bit integers.
inline constexpr std::int64_t largest_file_size = std::numeric_limits<std::int32_t>::max();

/// A counted string states its length in one byte.
inline constexpr std::size_t longest_counted_string = 255;

/// What precedes each sequential record: the bytes that follow it, and those of the record before.
struct SeqRecordHeader {
    static constexpr int size = 4;

    std::int16_t own_length = 0;
    std::int16_t previous_length = 0;
};

/// A place between two records of a sequential file.
struct SeqPosition {
    int records_before = 0;
    std::int64_t offset = file_header_size;
    std::int16_t previous_length = 0;

    /// The place beyond the record of that length which begins here.
    [[nodiscard]] SeqPosition past(std::int16_t own_length) const {
        return {records_before + 1, offset + SeqRecordHeader::size + own_length, own_length};
    }
};

/// A direct record in which every field is undefined, in the file's byte order.
using DefaultRecord = std::vector<std::byte>;

/// The record whose fields are being put or got.
struct CurrentRecord {
    std::vector<std::byte> bytes;
    RecordFormat format;
    std::size_t cursor = 0;       ///< Of the next field in `bytes`.
    std::size_t next_group = 0;   ///< In `format`.
    FieldGroup run;               ///< What is left of the group being taken.
    bool follows_format = false;  ///< The fields are tested against `format`.
    bool pending = false;         ///< Begun for writing, and not yet written.

    void rewind(std::size_t first_field = 0) {
        cursor = first_field;
        next_group = 0;
        run.count = 0;
    }

    /// Passes `size` bytes that hold `wanted`. `if_run_is_short` is the failure when the group has
    /// the right type but too few fields left.
    WfError pass(FieldGroup wanted, std::size_t size, WfError if_run_is_short) {
        if (follows_format) {
            while (run.count == 0) {
                if (next_group == format.groups.size()) return WF_PASTEND;
                run = format.groups[next_group++];
            }
            if (run.type != wanted.type) return WF_BADTYPE;
            if (run.count < wanted.count) return if_run_is_short;
        }
        if (size > bytes.size() - cursor) return WF_PASTEND;

        if (follows_format) run.count -= wanted.count;
        cursor += size;
        return WF_OK;
    }

    /// Leaves no field to put or get.
    void clear() {
        bytes.clear();
        rewind();
        follows_format = false;
        pending = false;
    }
};

struct UnitDescriptor {
    int number = 0;
    OpenMode mode = OpenMode::read;
    std::string name;
    std::optional<platform::PagedFile> file;  ///< Nothing once the unit is closed.
    FichbinHeader header;
    ByteOrder order = ByteOrder::native;
    WfError error = WF_OK;
    WfError expansion_code = WF_OK;
    CurrentRecord record;

    SeqPosition position;  ///< Sequential: before the record that is read next.
    SeqPosition end;       ///< Sequential, when it may be written: after the last record.

    int record_number = 0;  ///< Direct: of the current record.
    DefaultRecord default_record;

    /// Makes a failure the unit's error, and returns it.
    WfError fail(WfError code) { return error = code; }

    /// Where a direct record begins.
    [[nodiscard]] std::int64_t offset_of(std::int64_t direct_record) const {
        if (direct_record == 0) return header.header_length;
        return std::int64_t{header.header_length} + record_zero_size +
               (direct_record - 1) * std::ssize(default_record);
    }
};

/// A count of fields as a group holds it; an absurd one stays absurd.
[[nodiscard]] inline int field_count(std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

/// The descriptor of the open unit with that number, if there is one.
[[nodiscard]] UnitDescriptor* fb_descriptor(int unit);

/// What both opens begin with: a descriptor, still without a file, for a name, a mode and a unit
/// number that have been tested.
Result<std::unique_ptr<UnitDescriptor>> describe_unit(std::string_view name, OpenMode mode,
                                                      int unit);

/// Opens the unit's file.
WfError open_file(UnitDescriptor& unit, platform::Access access);

/// Opens the unit's existing file as its mode asks, and reads the header.
WfError open_existing_file(UnitDescriptor& unit);

/// Reads and tests the header, which settles the byte order.
WfError fb_read_header(UnitDescriptor& unit);

/// Brings the records to the file, and only then the header that counts them: whenever the process
/// dies, the file is whole as far as its header goes.
WfError fb_write_header(UnitDescriptor& unit);

/// The format text that follows the header of a direct file in debug mode.
Result<std::string> read_stored_format(platform::PagedFile& file);

/// Closes the file as it is and frees the unit's number.
WfError release_unit(UnitDescriptor& unit);

/// Writes the pending record, if there is one. A record that cannot be written is dropped.
WfError fb_write_record(UnitDescriptor& unit);

/// Writes a sequential record at the end of the file.
WfError append_sequential(UnitDescriptor& unit, const RecordFormat& format,
                          std::span<const std::byte> data);

/// The header of the sequential record at that offset, whose bytes must all be in the file.
Result<SeqRecordHeader> read_record_header(UnitDescriptor& unit, std::int64_t offset);

/// Makes the sequential record at the unit's position current, and passes it.
WfError read_sequential(UnitDescriptor& unit);

}  // namespace fravel::foundation
