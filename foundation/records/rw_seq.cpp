/*
 * Handles records of a sequential file by number, through the position and the current record kept
 * in the unit's descriptor. An operation first checks that the unit is ready, then walks the chain
 * of record lengths to the record wanted. Reading makes that record current and leaves the
 * position just after it, and rewriting and marking compute their file offsets back from there.
 * Values are checked against the format and encoded before a write moves anything. `rwseq_commit`
 * must follow the writes to bring the header up to date in the file.
 */
#include "foundation/records/rw_seq.hpp"

#include <algorithm>
#include <utility>

#include "foundation/records/fbcommon.hpp"

namespace fravel::foundation {
namespace {

/// The state and the two letters of the kind.
constexpr int record_prefix_size = 3;

/// The letters of the alternatives of `FieldValue`, in their order.
constexpr std::string_view value_letters = "LCWIRDS";

// The file is tested first, because the header's flags mean nothing for a unit that is not open.
// Both flags must be set, since the stored formats and lengths used here depend on them.
WfError make_ready(UnitDescriptor& unit) {
    if (!unit.file) return unit.fail(WF_NOTOPEN);
    if (!unit.header.sequential || !unit.header.debug) return unit.fail(WF_BADMODE);
    return fb_write_record(unit);
}

WfError make_ready_to_write(UnitDescriptor& unit) {
    // The mode is judged only for an open unit, so that a closed one gets `WF_NOTOPEN` from
    // `make_ready` instead.
    if (unit.file && unit.mode == OpenMode::read) return unit.fail(WF_BADMODE);
    return make_ready(unit);
}

/// Goes on from where the unit stands when that is on the way, so that visiting every record in
/// turn is one walk.
WfError walk_past(UnitDescriptor& unit, int records) {
    // Lengths lead only forwards, so an earlier record needs a new start. With five records behind
    // it, a unit asked to pass seven reads two headers; asked to pass three, it starts again and
    // reads three.
    if (unit.position.records_before > records) unit.position = {};
    while (unit.position.records_before < records) {
        const Result<SeqRecordHeader> header = read_record_header(unit, unit.position.offset);
        if (!header) return unit.fail(header.error());
        // A length of zero offers no way on to a next record.
        if (header->own_length == 0) return unit.fail(WF_NOTFOUND);
        unit.position = unit.position.past(header->own_length);
    }
    return WF_OK;
}

// The getters report failure through the unit's error, not through the value, so the caller must
// look there.
FieldValue get_value(Unit& unit, FieldType type) {
    switch (type) {
        case FieldType::logical: return fb_get_l(unit);
        case FieldType::character: return fb_get_c(unit);
        case FieldType::word: return fb_get_w(unit);
        case FieldType::integer: return fb_get_i(unit);
        case FieldType::real: return fb_get_r(unit);
        case FieldType::double_real: return fb_get_d(unit);
        default: return fb_get_s(unit);
    }
}

/// Gets every field of the current record, and leaves them to be got again.
Result<std::vector<FieldValue>> get_values(Unit& unit) {
    UnitDescriptor& state = unit.descriptor();
    const std::size_t first_field = state.record.cursor;
    // The error is cleared so that one raised by the getters can be told from an older one. The
    // older one is put back on success; a new one stays in the unit.
    const WfError earlier_error = std::exchange(state.error, WF_OK);

    std::vector<FieldValue> values;
    for (const FieldGroup group : state.record.format.groups) {
        for (int i = 0; i < group.count; ++i) values.push_back(get_value(unit, group.type));
    }
    state.record.rewind(first_field);
    if (state.error != WF_OK) return state.error;
    state.error = earlier_error;
    return values;
}

/// Data in the file's byte order, value by value.
struct DataWriter {
    ByteOrder order;
    std::vector<std::byte> bytes;

    template <class Number>
    WfError operator()(Number value) {
        append_number(bytes, value, order);
        return WF_OK;
    }

    // Writes a count byte and then every character, padding included. "AB" with two padding
    // characters gets the count 2 but takes five bytes. The count stops at 1, so a string of
    // padding alone still counts one character, while an empty string counts 0.
    WfError operator()(const std::string& text) {
        if (text.size() > longest_counted_string) return WF_TOOSMALL;
        std::size_t counted = text.size();
        while (counted > 1 && text[counted - 1] == string_padding) --counted;

        bytes.push_back(static_cast<std::byte>(counted));
        for (const char c : text) bytes.push_back(static_cast<std::byte>(c));
        return WF_OK;
    }
};

Result<std::vector<std::byte>> data_of(const RecordFormat& format,
                                       std::span<const FieldValue> values, ByteOrder order) {
    // One writer serves the whole record: `std::visit` gets it by reference, so its bytes pile up
    // from value to value.
    DataWriter writer{order};
    auto value = values.begin();
    for (const FieldGroup group : format.groups) {
        for (int i = 0; i < group.count; ++i, ++value) {
            // Too few values are `WF_BADTYPE`, as is a value of the wrong type; values left over
            // after the last group are `WF_PASTEND`.
            if (value == values.end()) return WF_BADTYPE;
            // The index of the alternative picks its letter: a `std::int32_t` has index 3, which
            // is 'I'. No conversion takes place, so a 16-bit value does not pass for an integer.
            if (value_letters[value->index()] != static_cast<char>(group.type)) return WF_BADTYPE;
            if (const WfError failure = std::visit(writer, *value); failure != WF_OK)
                return failure;
        }
    }
    if (value != values.end()) return WF_PASTEND;
    return std::move(writer.bytes);
}

/// Replaces the record just read, keeping its length.
WfError rewrite_current(UnitDescriptor& unit, const RecordFormat& format,
                        std::span<const std::byte> data) {
    CurrentRecord& record = unit.record;
    const std::string text = format.text() + '\0';
    // After the read the cursor stands where the data begin, just past the old format text and its
    // zero byte. "001C 002C 001S " with its zero takes 16 bytes, so the cursor must be 16, or the
    // new data would start elsewhere.
    if (text.size() != record.cursor) return unit.fail(WF_BADTYPE);
    if (data.size() > record.bytes.size() - record.cursor) return unit.fail(WF_TOOSMALL);

    auto to = std::ranges::copy(std::as_bytes(std::span(text)), record.bytes.begin()).out;
    to = std::ranges::copy(data, to).out;
    // Clears what shorter data leave over, so that no bytes of the old record remain behind them.
    std::fill(to, record.bytes.end(), std::byte{0});
    record.format = format;

    // The position already stands after the record, so its bytes begin their own length before it.
    const std::int64_t offset = unit.position.offset - std::ssize(record.bytes);
    return unit.file->write_at(offset, record.bytes) ? WF_OK : unit.fail(WF_WRITEERR);
}

}  // namespace

Result<std::string> rwseq_format(std::string_view format) {
    const Result<RecordFormat> groups = parse_typed_format(format);
    if (!groups) return groups.error();
    return groups->text();
}

WfError rwseq_seek(Unit& unit, int record) {
    UnitDescriptor& state = unit.descriptor();
    if (const WfError ready = make_ready(state); ready != WF_OK) return ready;
    // The count in the header is the limit, so a walk does not run into bytes beyond the last
    // record.
    if (record < 1 || record > state.header.record_count) return state.fail(WF_READERR);
    if (const WfError walked = walk_past(state, record - 1); walked != WF_OK) return walked;

    // Reads the header of the wanted record only to report a failure now; the position stays
    // before the record.
    const Result<SeqRecordHeader> header = read_record_header(state, state.position.offset);
    return header ? WF_OK : state.fail(header.error());
}

WfError rwseq_seek_end(Unit& unit) {
    UnitDescriptor& state = unit.descriptor();
    if (const WfError ready = make_ready(state); ready != WF_OK) return ready;

    // A record appended to a broken chain could never be reached, so the whole chain is walked.
    state.position = {};
    const WfError walked = walk_past(state, state.header.record_count);
    // The end is taken over only when the whole chain has been walked; after a failure it keeps
    // its old value.
    if (walked == WF_OK) state.end = state.position;
    return walked;
}

Result<std::string_view> rwseq_data(Unit& unit, int record) {
    UnitDescriptor& state = unit.descriptor();
    if (const WfError found = rwseq_seek(unit, record); found != WF_OK) return found;
    if (const WfError read = read_sequential(state); read != WF_OK) return read;

    // The view points into the current record's own bytes and starts at the cursor, past the
    // format text.
    const auto data = std::span(state.record.bytes).subspan(state.record.cursor);
    return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

Result<int> rwseq_data_length(Unit& unit, int record) {
    const Result<std::string_view> data = rwseq_data(unit, record);
    if (!data) return data.error();
    // Keeps the result from going below zero: 10 bytes of data give 7, and 2 bytes are an error.
    if (std::ssize(*data) < record_prefix_size) return unit.descriptor().fail(WF_READERR);
    return static_cast<int>(data->size()) - record_prefix_size;
}

Result<std::vector<FieldValue>> rwseq_read(Unit& unit, int record, std::string_view format) {
    UnitDescriptor& state = unit.descriptor();
    if (const auto data = rwseq_data(unit, record); !data) return data.error();

    const Result<RecordFormat> wanted = parse_typed_format(format);
    // Groups are compared one by one, so "2C" does not match a record stored as "C,C". Tokens that
    // cannot be parsed give the same error.
    if (!wanted || *wanted != state.record.format) return state.fail(WF_SYNTAX);
    return get_values(unit);
}

Result<int> rwseq_write(Unit& unit, int record, std::string_view format,
                        std::span<const FieldValue> values) {
    UnitDescriptor& state = unit.descriptor();
    if (const WfError ready = make_ready_to_write(state); ready != WF_OK) return ready;
    const Result<RecordFormat> groups = parse_typed_format(format);
    if (!groups) return state.fail(groups.error());
    // Format and values are settled before the search, so a mistake in them leaves the position
    // and the file's records as they were.
    const Result<std::vector<std::byte>> data = data_of(*groups, values, state.order);
    if (!data) return state.fail(data.error());

    const bool appends = record < 1;
    // A rewrite has to read the old record first, because `rewrite_current` needs its bytes and
    // cursor. An append needs only the end.
    const WfError found = appends ? rwseq_seek_end(unit) : rwseq_data(unit, record).error();
    if (found != WF_OK) return found;
    const WfError written =
        appends ? append_sequential(state, *groups, *data) : rewrite_current(state, *groups, *data);
    if (written != WF_OK) return written;
    // The position now stands after the record written, so the count of records before it is that
    // record's number.
    return state.position.records_before;
}

WfError rwseq_mark(Unit& unit, int record, char mark) {
    UnitDescriptor& state = unit.descriptor();
    if (const WfError ready = make_ready_to_write(state); ready != WF_OK) return ready;
    const Result<std::string_view> data = rwseq_data(unit, record);
    if (!data) return data.error();
    if (data->empty()) return state.fail(WF_PASTEND);

    // The data are the last part of the record: with the position at 500 and 40 bytes of data, the
    // mark goes to 460.
    const std::int64_t offset = state.position.offset - std::ssize(*data);
    const bool written = state.file->write_at(offset, std::as_bytes(std::span(&mark, 1)));
    return written ? WF_OK : state.fail(WF_WRITEERR);
}

WfError rwseq_commit(Unit& unit) {
    const WfError ready = make_ready_to_write(unit.descriptor());
    // `fb_write_header` flushes both before and after the header, so no separate flush is needed
    // for the records.
    return ready != WF_OK ? ready : fb_write_header(unit.descriptor());
}

WfError rwseq_release(Unit& unit) {
    // Does without `make_ready`, so closing depends neither on the mode nor on the kind of file.
    return unit.is_open() ? release_unit(unit.descriptor()) : WF_NOTOPEN;
}

}  // namespace fravel::foundation
