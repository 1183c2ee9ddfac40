// Opening a direct file.
#include <utility>

#include "foundation/records/fbcommon.hpp"
#include "platform/os/filesystem.hpp"

namespace fravel::foundation {
namespace {

void append_undefined(DefaultRecord& record, FieldType type, ByteOrder order) {
    switch (type) {
        case FieldType::logical: return append_number(record, FB_UNDEF_L, order);
        case FieldType::word: return append_number(record, FB_UNDEF_W, order);
        case FieldType::integer: return append_number(record, FB_UNDEF_I, order);
        case FieldType::real: return append_number(record, FB_UNDEF_R, order);
        case FieldType::double_real: return append_number(record, FB_UNDEF_D, order);
        default: return append_number(record, FB_UNDEF_C, order);
    }
}

// Lays out one record with every field undefined, in the file's byte order. Its size also serves
// as the length of each numbered record: three integers and two reals make 20 bytes.
DefaultRecord undefined_record(const RecordFormat& format, ByteOrder order) {
    DefaultRecord record;
    for (const FieldGroup group : format.groups) {
        for (int i = 0; i < group.count; ++i) append_undefined(record, group.type, order);
    }
    return record;
}

/// Creates the file, with its header, its stored format and its record 0.
WfError fb_direct_write_header(UnitDescriptor& unit) {
    if (const WfError opened = open_file(unit, platform::Access::create); opened != WF_OK) {
        return opened;
    }
    // The zero byte ends the format text in the file. A text of 3 characters takes 4 bytes, so the
    // header length is 164 and the end offset, past record 0, is 292.
    const std::string format = unit.record.format.text() + '\0';
    const int header_length = file_header_size + static_cast<int>(format.size());
    unit.header = {.end_offset = header_length + record_zero_size,
                   .header_length = header_length,
                   .sequential = false};
    unit.default_record = undefined_record(unit.record.format, unit.order);

    // Record 0 has its own fixed size, so the undefined record is cut to it or filled up with zero
    // bytes.
    std::vector<std::byte> record_zero = unit.default_record;
    record_zero.resize(record_zero_size);
    const bool written = unit.file->write_at(file_header_size, std::as_bytes(std::span(format))) &&
                         unit.file->write_at(header_length, record_zero);
    // The header is written only once the format and record 0 stand in the file.
    return written ? fb_write_header(unit) : WF_WRITEERR;
}

/// A file that was cut short can be read as far as it goes, but appending to it would leave a hole
/// of records that nobody wrote.
bool holds_its_records(const UnitDescriptor& unit) {
    const FichbinHeader& header = unit.header;
    if (header.header_length < file_header_size || header.record_count < 0) return false;

    // Reading asks for only one byte per counted record, appending for whole records. With record
    // 1 at offset 292, ten records of 48 bytes need a file of 302 bytes to be read, but 772 to be
    // appended to. The 64-bit length keeps the product from overflowing an int.
    const std::int64_t least_length =
        unit.mode == OpenMode::read ? 1 : std::ssize(unit.default_record);
    return unit.offset_of(1) + header.record_count * least_length <= unit.file->size();
}

/// Opens the existing file and tests its header and its stored format.
WfError fb_direct_read_header(UnitDescriptor& unit) {
    if (const WfError opened = open_existing_file(unit); opened != WF_OK) return opened;
    if (unit.header.sequential) return WF_BADMODE;

    // A debug file stores its format, which must match the text of the one asked for. Otherwise
    // the caller's format alone settles how records are laid out.
    if (unit.header.debug) {
        const Result<std::string> stored = read_stored_format(*unit.file);
        if (!stored) return stored.error();
        if (*stored != unit.record.format.text()) return WF_BADTYPE;
    }
    // This must come before the test below, which takes the record length from it.
    unit.default_record = undefined_record(unit.record.format, unit.order);
    return holds_its_records(unit) ? WF_OK : WF_READERR;
}

WfError open_direct(UnitDescriptor& unit) {
    if (unit.mode == OpenMode::read) return fb_direct_read_header(unit);
    if (unit.mode == OpenMode::create) {
        // An existing file of this name has to make way first; if it can't, nothing is created.
        return platform::vacate_name(unit.name) ? fb_direct_write_header(unit) : WF_NOFILE;
    }
    if (!platform::file_exists(unit.name)) return fb_direct_write_header(unit);

    const WfError tested = fb_direct_read_header(unit);
    // Appending goes on after the last record: with 7 records counted, fb_write_next begins number
    // 8. Setting this after a failed test does no harm, as the caller then drops the descriptor.
    unit.record_number = unit.header.record_count;
    return tested;
}

}  // namespace

Result<Unit> fb_open_direct(std::string_view name, OpenMode mode, std::string_view format,
                            int unit) {
    // The format is parsed before open_direct runs, so a bad one returns before an existing file
    // is vacated.
    Result<RecordFormat> groups = parse_direct_format(format);
    if (!groups) return groups.error();
    Result<std::unique_ptr<UnitDescriptor>> descriptor = describe_unit(name, mode, unit);
    if (!descriptor) return descriptor.error();

    (*descriptor)->record.format = std::move(*groups);
    if (const WfError opened = open_direct(**descriptor); opened != WF_OK) return opened;
    // The unit takes over the descriptor; on the error returns above it is destroyed here.
    return Unit(std::move(*descriptor));
}

}  // namespace fravel::foundation
