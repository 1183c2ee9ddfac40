// Opening a sequential file.
#include <utility>

#include "foundation/records/fbcommon.hpp"

namespace fravel::foundation {
namespace {

/// Creates the file, with a header that counts no record.
WfError fb_seq_write_header(UnitDescriptor& unit) {
    if (const WfError opened = open_file(unit, platform::Access::create); opened != WF_OK) {
        return opened;
    }
    // With no record yet, the end offset is where the first one will start. The record count and
    // the sequential flag keep their defaults, 0 and true.
    unit.header = {.end_offset = file_header_size, .header_length = file_header_size};
    return fb_write_header(unit);
}

/// Opens the existing file and tests its header.
WfError fb_seq_read_header(UnitDescriptor& unit) {
    if (const WfError opened = open_existing_file(unit); opened != WF_OK) return opened;
    if (!unit.header.sequential) return WF_BADMODE;

    // Even an empty record takes up its record header, which bounds the count without walking the
    // file. With 4 bytes to a record header, a file of 200 bytes holds at most (200 - 160) / 4 =
    // 10 records.
    const std::int64_t most_records =
        (unit.file->size() - file_header_size) / SeqRecordHeader::size;
    const int count = unit.header.record_count;
    return count >= 0 && count <= most_records ? WF_OK : WF_READERR;
}

/// Whether a file may be read that holds no record.
enum class EmptyFile { refused, taken };

WfError open_for_reading(UnitDescriptor& unit, EmptyFile empty) {
    if (const WfError tested = fb_seq_read_header(unit); tested != WF_OK) return tested;
    return unit.header.record_count > 0 || empty == EmptyFile::taken ? WF_OK : WF_READERR;
}

WfError open_for_appending(UnitDescriptor& unit) {
    if (const WfError tested = fb_seq_read_header(unit); tested != WF_OK) return tested;
    // With no last record to look up, the position and the end stay at their initial values.
    if (unit.header.record_count == 0) return WF_OK;

    // The file header gives the start of the last record, not its end, so that record's own length
    // is needed to find where to append. If the third record starts at 200 and is 20 bytes long,
    // the next goes to 224, with 3 records before it. The reading position moves there too, so
    // fb_read_next finds nothing more.
    const SeqPosition last{unit.header.record_count - 1, unit.header.end_offset};
    const Result<SeqRecordHeader> last_header = read_record_header(unit, last.offset);
    if (!last_header) return last_header.error();
    unit.position = unit.end = last.past(last_header->own_length);
    return WF_OK;
}

WfError open_sequential(UnitDescriptor& unit, EmptyFile empty) {
    switch (unit.mode) {
        case OpenMode::read: return open_for_reading(unit, empty);
        // Unlike a direct file, a sequential one is not created here when it is missing.
        case OpenMode::update: return open_for_appending(unit);
        default: return fb_seq_write_header(unit);
    }
}

Result<Unit> open_seq(std::string_view name, OpenMode mode, int unit, EmptyFile empty) {
    Result<std::unique_ptr<UnitDescriptor>> descriptor = describe_unit(name, mode, unit);
    if (!descriptor) return descriptor.error();
    if (const WfError opened = open_sequential(**descriptor, empty); opened != WF_OK) {
        return opened;
    }
    return Unit(std::move(*descriptor));
}

}  // namespace

Result<Unit> fb_open_seq(std::string_view name, OpenMode mode, int unit) {
    // The refusal bears on reading only; an empty file can still be opened for update.
    return open_seq(name, mode, unit, EmptyFile::refused);
}

Result<Unit> fb_open_seq_to_show(std::string_view name) {
    return open_seq(name, OpenMode::read, any_unit, EmptyFile::taken);
}

}  // namespace fravel::foundation
