// Beginning and writing records.
#include <array>

#include "foundation/records/fbcommon.hpp"

namespace fravel::foundation {
namespace {

// A record's length, format text included, is stored in a signed 16-bit number.
constexpr std::size_t longest_sequential_record = std::numeric_limits<std::int16_t>::max();

WfError write_direct(UnitDescriptor& unit, int number, std::span<const std::byte> bytes) {
    const std::int64_t offset = unit.offset_of(number);
    if (!unit.file->write_at(offset, bytes)) return unit.fail(WF_WRITEERR);
    // Only a record past the last moves the end; rewriting an earlier one, or record 0, leaves the
    // count and end offset alone.
    if (number > unit.header.record_count) {
        unit.header.record_count = number;
        unit.header.end_offset = static_cast<std::int32_t>(offset + std::ssize(bytes));
    }
    return WF_OK;
}

WfError fill_gap_before(UnitDescriptor& unit, int number) {
    // Each write raises the count by one, which ends the loop. With 3 records and number 7 wanted,
    // it writes 4, 5 and 6.
    while (unit.header.record_count < number - 1) {
        const WfError written =
            write_direct(unit, unit.header.record_count + 1, unit.default_record);
        if (written != WF_OK) return written;
    }
    return WF_OK;
}

WfError begin_direct(UnitDescriptor& unit, std::int64_t wanted) {
    // The start of the following record is the end of this one. It is tested in 64 bits before the
    // number is narrowed to an int and before any gap is filled.
    if (unit.offset_of(wanted + 1) > largest_file_size) return unit.fail(WF_WRITEERR);
    const int number = static_cast<int>(wanted);
    if (const WfError filled = fill_gap_before(unit, number); filled != WF_OK) return filled;

    CurrentRecord& record = unit.record;
    // The record starts out undefined even when its number already exists in the file, so fields
    // that aren't put again lose their old values.
    record.bytes = unit.default_record;
    if (number == 0) record.bytes.resize(record_zero_size);
    record.rewind();
    record.follows_format = unit.header.debug && number != 0;
    record.pending = true;
    // write_direct later takes the number from here; until then the record exists only in memory.
    unit.record_number = number;
    return unit.error;
}

WfError begin_sequential(UnitDescriptor& unit) {
    unit.record.clear();
    // The format starts empty, as add_to_runs builds it up from the puts.
    unit.record.format.groups.clear();
    unit.record.pending = true;
    // New records always go to the end, wherever reading had got to.
    unit.position = unit.end;
    return unit.error;
}

WfError finish_previous_record(UnitDescriptor& unit) {
    if (!unit.file) return unit.fail(WF_NOTOPEN);
    if (unit.mode == OpenMode::read) return unit.fail(WF_BADMODE);
    return fb_write_record(unit);
}

}  // namespace

WfError append_sequential(UnitDescriptor& unit, const RecordFormat& format,
                          std::span<const std::byte> data) {
    if (format.groups.size() > RecordFormat::most_groups) return unit.fail(WF_SYNTAX);
    const std::string text = unit.header.debug ? format.text() + '\0' : std::string();
    // The format text and its zero byte count towards the limit, so debug mode leaves less room
    // for data.
    if (text.size() + data.size() > longest_sequential_record) return unit.fail(WF_TOOSMALL);

    const auto own_length = static_cast<std::int16_t>(text.size() + data.size());
    // The record is laid out as its own length, the previous record's length, the format text and
    // the data. At offset 160, with 4 bytes of text and 48 of data, the own length is 52 and the
    // end 216; the text goes to 164 and the data to 168.
    const SeqPosition at = unit.end;
    const SeqPosition end = at.past(own_length);
    std::array<std::byte, SeqRecordHeader::size> lengths;
    store_number(&lengths[0], own_length, unit.order);
    store_number(&lengths[sizeof own_length], at.previous_length, unit.order);

    platform::PagedFile& file = *unit.file;
    const bool written = end.offset <= largest_file_size && file.write_at(at.offset, lengths) &&
                         file.write_at(end.offset - own_length, std::as_bytes(std::span(text))) &&
                         file.write_at(end.offset - std::ssize(data), data);
    if (!written) return unit.fail(WF_WRITEERR);

    // The header counts the record only after all its parts are written, so a failed write leaves
    // the count and the end as they were. The end offset is the start of this record, which is
    // where open_for_appending looks for it.
    unit.header.end_offset = static_cast<std::int32_t>(at.offset);
    unit.header.record_count = end.records_before;
    unit.position = unit.end = end;
    return WF_OK;
}

WfError fb_write_record(UnitDescriptor& unit) {
    CurrentRecord& record = unit.record;
    if (!record.pending) return WF_OK;

    // Cleared before the write, so a record that fails is not tried again by a later call.
    record.pending = false;
    return unit.header.sequential ? append_sequential(unit, record.format, record.bytes)
                                  : write_direct(unit, unit.record_number, record.bytes);
}

WfError fb_write_next(Unit& unit) {
    UnitDescriptor& state = unit.descriptor();
    if (const WfError finished = finish_previous_record(state); finished != WF_OK) return finished;
    // The number is widened before 1 is added, so the sum can't overflow an int; begin_direct then
    // tests it.
    return state.header.sequential ? begin_sequential(state)
                                   : begin_direct(state, std::int64_t{state.record_number} + 1);
}

WfError fb_write_rec(Unit& unit, int record) {
    UnitDescriptor& state = unit.descriptor();
    // The mode is tested only when there is a file; otherwise finish_previous_record reports
    // WF_NOTOPEN.
    if (state.file && state.header.sequential) return state.fail(WF_BADMODE);
    if (const WfError finished = finish_previous_record(state); finished != WF_OK) return finished;
    // A negative number is refused after the pending record has been written, and does not become
    // the unit's error.
    return record < 0 ? WF_NOTFOUND : begin_direct(state, record);
}

}  // namespace fravel::foundation
