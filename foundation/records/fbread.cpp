// Reading records.
#include <array>

#include "foundation/records/fbcommon.hpp"

namespace fravel::foundation {
namespace {

/// So that no get takes a half-read record for a whole one.
WfError fail_reading(UnitDescriptor& unit) {
    unit.record.clear();
    return unit.fail(WF_READERR);
}

/// Takes the format from the front of the record, and stands on the first field.
bool take_stored_format(CurrentRecord& record) {
    // In debug mode a sequential record begins with its format text and a zero byte. With a text
    // of 3 characters the zero is at 3 and the first field at 4. The text stays in the bytes, and
    // the cursor merely starts behind it.
    const std::string_view bytes(reinterpret_cast<const char*>(record.bytes.data()),
                                 record.bytes.size());
    const std::size_t zero = bytes.find('\0');
    if (zero == std::string_view::npos) return false;

    record.rewind(zero + 1);
    return record.format.read_stored(bytes.substr(0, zero));
}

WfError read_direct(UnitDescriptor& unit, int number) {
    CurrentRecord& record = unit.record;
    record.bytes.resize(number == 0 ? record_zero_size : unit.default_record.size());
    if (!unit.file->read_at(unit.offset_of(number), record.bytes)) return fail_reading(unit);

    record.rewind();
    // Record 0 is a plain block outside the file's format, so its fields are not held to that
    // format.
    record.follows_format = unit.header.debug && number != 0;
    unit.record_number = number;
    // An earlier failure is reported even though this record was read.
    return unit.error;
}

}  // namespace

Result<SeqRecordHeader> read_record_header(UnitDescriptor& unit, std::int64_t offset) {
    std::array<std::byte, SeqRecordHeader::size> lengths;
    // The offset can come from the file's own header, so one that points into that header is
    // refused.
    if (offset < file_header_size || !unit.file->read_at(offset, lengths)) return WF_READERR;

    const SeqRecordHeader header{load_number<std::int16_t>(&lengths[0], unit.order),
                                 load_number<std::int16_t>(&lengths[2], unit.order)};
    // A record at 160 with a length of 20 ends at 160 + 4 + 20 = 184, which must lie within the
    // file. Callers can therefore size a buffer by the length and step past the record.
    const std::int64_t end = offset + SeqRecordHeader::size + header.own_length;
    if (header.own_length < 0 || end > unit.file->size()) return WF_READERR;
    return header;
}

WfError read_sequential(UnitDescriptor& unit) {
    const Result<SeqRecordHeader> header = read_record_header(unit, unit.position.offset);
    if (!header) return fail_reading(unit);

    CurrentRecord& record = unit.record;
    record.bytes.resize(header->own_length);
    record.rewind();
    record.follows_format = unit.header.debug;
    if (!unit.file->read_at(unit.position.offset + SeqRecordHeader::size, record.bytes) ||
        (unit.header.debug && !take_stored_format(record))) {
        return fail_reading(unit);
    }
    // The position moves on only after the whole record, with its format, has been read.
    unit.position = unit.position.past(header->own_length);
    return WF_OK;
}

WfError fb_read_next(Unit& unit) {
    UnitDescriptor& state = unit.descriptor();
    if (!state.file) return state.fail(WF_NOTOPEN);

    const bool sequential = state.header.sequential;
    // A sequential file counts the records before its position, a direct one goes by the number of
    // the current record. Past the last, WF_NOTFOUND comes back before the pending record is
    // written, and the unit's error stays as it was.
    const int passed = sequential ? state.position.records_before : state.record_number;
    if (passed >= state.header.record_count) return WF_NOTFOUND;
    if (const WfError written = fb_write_record(state); written != WF_OK) return written;

    if (!sequential) return read_direct(state, passed + 1);
    const WfError read = read_sequential(state);
    return read != WF_OK ? read : state.error;
}

WfError fb_seq_check_records(Unit& unit) {
    UnitDescriptor& state = unit.descriptor();
    if (!state.file) return WF_NOTOPEN;
    const FichbinHeader& header = state.header;
    if (!header.sequential) return WF_BADMODE;

    // The walk uses a position of its own, so the unit's reading position is not disturbed; nor do
    // failures become the unit's error.
    SeqPosition position;
    if (header.record_count == 0) {
        return header.end_offset == position.offset ? WF_OK : WF_READERR;
    }
    // Follows the lengths from record to record until the last one counted, which must start at
    // the header's end offset. With lengths of 20 and 8, the records start at 160 and 184, so 184
    // is expected. Each step moves forward and read_record_header refuses to leave the file, so
    // the loop ends even when the count is too high.
    while (true) {
        const Result<SeqRecordHeader> record = read_record_header(state, position.offset);
        if (!record) return WF_READERR;
        if (position.records_before + 1 == header.record_count) {
            return position.offset == header.end_offset ? WF_OK : WF_READERR;
        }
        position = position.past(record->own_length);
    }
}

WfError fb_read_rec(Unit& unit, int record) {
    UnitDescriptor& state = unit.descriptor();
    if (!state.file) return state.fail(WF_NOTOPEN);
    if (state.header.sequential) return state.fail(WF_BADMODE);
    // The pending record is written before the number is tested, because it may raise the count:
    // with 7 records and number 8 pending, 8 can be read.
    if (const WfError written = fb_write_record(state); written != WF_OK) return written;

    if (record < 0 || record > state.header.record_count) return WF_NOTFOUND;
    return read_direct(state, record);
}

}  // namespace fravel::foundation
