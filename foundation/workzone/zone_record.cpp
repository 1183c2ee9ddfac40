#include "foundation/workzone/zone_record.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

#include "foundation/records/rw_seq.hpp"

namespace fravel::foundation {
namespace {

/// The state and the two letters.
constexpr std::size_t prefix_size = 3;

/// A walk that breaks off must not pass for the end of a kind's records.
WfError as_damage(WfError failure) {
    return failure == WF_NOTFOUND ? WF_READERR : failure;
}

std::vector<FieldValue> fields_of(Payload payload, std::string_view value) {
    switch (payload) {
        case Payload::integer: return {from_bytes<std::int32_t>(value)};
        case Payload::real: return {from_bytes<float>(value)};
        case Payload::pair: {
            const auto pair = from_bytes<IntegerPair>(value);
            return {pair.first, pair.second};
        }
        case Payload::point: {
            const auto point = from_bytes<JournalPoint>(value);
            return {point.type, point.x, point.y, point.z_max, point.z_min};
        }
        default: {
            std::string padded(value);
            padded.resize(payload_size(payload, value) - 1, string_padding);
            return {padded};
        }
    }
}

std::string value_of(Payload payload, std::span<const FieldValue> fields) {
    const auto integer = [&](std::size_t i) { return std::get<std::int32_t>(fields[i]); };
    const auto real = [&](std::size_t i) { return std::get<float>(fields[i]); };
    switch (payload) {
        case Payload::integer: return to_bytes(integer(0));
        case Payload::real: return to_bytes(real(0));
        case Payload::pair: return to_bytes(IntegerPair{integer(0), integer(1)});
        case Payload::point:
            return to_bytes(JournalPoint{real(1), real(2), real(3), real(4), integer(0)});
        default: return std::string(without_padding(payload, std::get<std::string>(fields[0])));
    }
}

/// The first record beyond `after` that suits; it is the file's current record while it is judged.
template <class Suits>
Result<int> find_record(Unit& file, int after, Suits suits) {
    for (int passed = after; passed >= 0 && passed < file.header().record_count; ++passed) {
        const Result<ZoneRecord> record = inspect_record(file, passed + 1);
        if (!record) return record.error();
        if (suits(*record)) return passed + 1;
    }
    return WF_NOTFOUND;
}

WfError delete_one(Unit& file, int number, const Kind& kind) {
    const Result<ZoneRecord> record = inspect_record(file, number);
    if (!record) return record.error();
    if (file.format().text() != format_of(kind.payload)) return WF_SYNTAX;
    if (!record->is_live()) return WF_OK;
    return record->letters == kind.letters ? mark_deleted(file, number) : WF_BADTYPE;
}

WfError delete_all(Unit& file, const Kind& kind) {
    if (file.header().record_count == 0) return WF_READERR;

    Result<int> found = find_kind(file, from_start, kind);
    for (; found; found = find_kind(file, *found, kind)) {
        if (const WfError marked = mark_deleted(file, *found); marked != WF_OK) return marked;
    }
    return found.error() == WF_NOTFOUND ? WF_OK : found.error();
}

}  // namespace

Result<ZoneRecord> inspect_record(Unit& file, int number) {
    const Result<std::string_view> data = rwseq_data(file, number);
    if (!data) return as_damage(data.error());

    const std::string_view bytes = *data;
    if (bytes.size() < prefix_size) return WF_READERR;
    return ZoneRecord{static_cast<RecordState>(bytes[0]),
                      {bytes[1], bytes[2]},
                      static_cast<int>(bytes.size() - prefix_size)};
}

Result<int> find_kind(Unit& file, int after, const Kind& kind) {
    return find_record(file, after, [&](const ZoneRecord& record) {
        return record.is_live() && record.letters == kind.letters;
    });
}

Result<std::string> read_record(Unit& file, int number, const Kind& kind) {
    const Result<std::vector<FieldValue>> fields =
        rwseq_read(file, number, format_of(kind.payload));
    if (!fields) return as_damage(fields.error());
    return value_of(kind.payload, std::span(*fields).subspan(prefix_size));
}

Result<int> free_slot(Unit& file, int first, const Kind& kind, std::string_view value) {
    const Result<int> slot = find_record(file, first - 1, [&](const ZoneRecord& record) {
        return record.state == RecordState::deleted &&
               record.payload_size >= payload_size(kind.payload, value) &&
               (kind.reuse == Reuse::any_kind || record.letters == kind.letters) &&
               file.format().text() == format_of(kind.payload);
    });
    if (slot.error() == WF_NOTFOUND) return append_record;
    return slot;
}

Result<int> write_record(Unit& file, int place, const Kind& kind, std::string_view value,
                         RecordState state) {
    std::vector<FieldValue> fields{static_cast<char>(state), kind.letters[0], kind.letters[1]};
    std::ranges::move(fields_of(kind.payload, value), std::back_inserter(fields));

    const Result<int> written = rwseq_write(file, place, format_of(kind.payload), fields);
    if (!written) return as_damage(written.error());
    return written;
}

WfError mark_deleted(Unit& file, int number) {
    return as_damage(rwseq_mark(file, number, static_cast<char>(RecordState::deleted)));
}

WfError delete_kind(Unit& file, int record, const Kind& kind) {
    return record == every_record ? delete_all(file, kind) : delete_one(file, record, kind);
}

WfError delete_after(Unit& file, int kept) {
    for (int passed = kept; passed >= 0 && passed < file.header().record_count; ++passed) {
        if (const WfError marked = mark_deleted(file, passed + 1); marked != WF_OK) return marked;
    }
    return WF_OK;
}

}  // namespace fravel::foundation
