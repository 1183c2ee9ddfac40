// Putting fields into the current record.
#include <algorithm>

#include "foundation/records/fbcommon.hpp"
#include "platform/io/text.hpp"

namespace fravel::foundation {
namespace {

/// Counts the fields in the format being built. The last run is still open, so one run too many is
/// only noticed when the record is written.
WfError add_to_runs(RecordFormat& format, FieldGroup fields) {
    std::vector<FieldGroup>& groups = format.groups;
    const bool continues_run = !groups.empty() && groups.back().type == fields.type;
    // Fields of the type last put extend its run, and a run that would grow too long is not split.
    // After 990 reals there is room for 9, so 10 more fail, and the format stays as it was.
    const int room = RecordFormat::most_fields_in_group - (continues_run ? groups.back().count : 0);
    // With a limit of 12 runs, a 13th is still counted here and refused by append_sequential,
    // while a 14th fails at once.
    if (!continues_run && groups.size() > RecordFormat::most_groups) return WF_SYNTAX;
    if (fields.count > room) return WF_TOOSMALL;

    if (continues_run) {
        groups.back().count += fields.count;
    } else {
        groups.push_back(fields);
    }
    return WF_OK;
}

// Moves the cursor past the new fields. A direct record has a fixed length and a given format, so
// they must fit both; a sequential record grows with each put, and in debug mode its format grows
// too.
WfError make_room(UnitDescriptor& unit, FieldGroup fields, std::size_t size) {
    CurrentRecord& record = unit.record;
    if (!record.pending) return unit.file ? WF_BADMODE : WF_NOTOPEN;
    if (!unit.header.sequential) return record.pass(fields, size, WF_TOOSMALL);

    // The fields are counted before the bytes grow, so a refused run leaves the record unchanged.
    const WfError counted = unit.header.debug ? add_to_runs(record.format, fields) : WF_OK;
    if (counted != WF_OK) return counted;
    record.cursor += size;
    record.bytes.resize(record.cursor);
    return WF_OK;
}

/// Where the fields go; nowhere after a failure, which becomes the unit's error.
std::byte* place_for(UnitDescriptor& unit, FieldGroup fields, std::size_t size) {
    if (const WfError failure = make_room(unit, fields, size); failure != WF_OK) {
        unit.error = failure;
        return nullptr;
    }
    // The address is worked out after the resize, which may have moved the bytes.
    return unit.record.bytes.data() + (unit.record.cursor - size);
}

template <class Value>
void put_fields(Unit& unit, FieldType type, std::span<const Value> values) {
    if (values.empty()) return;
    UnitDescriptor& state = unit.descriptor();
    // Room is made for the whole run at once, so a failed put stores none of its values.
    std::byte* to = place_for(state, {field_count(values.size()), type}, values.size_bytes());
    if (to == nullptr) return;

    for (const Value value : values) {
        store_number(to, value, state.order);
        to += sizeof value;
    }
}

}  // namespace

void fb_put_l(Unit& unit, bool value) {
    // Each single put is a run of one, so consecutive puts of one type merge in the format just as
    // a longer run does.
    fb_put_ln(unit, {&value, 1});
}

void fb_put_c(Unit& unit, char value) {
    fb_put_cn(unit, {&value, 1});
}

void fb_put_w(Unit& unit, std::int16_t value) {
    fb_put_wn(unit, {&value, 1});
}

void fb_put_i(Unit& unit, std::int32_t value) {
    fb_put_in(unit, {&value, 1});
}

void fb_put_r(Unit& unit, float value) {
    fb_put_rn(unit, {&value, 1});
}

void fb_put_d(Unit& unit, double value) {
    fb_put_dn(unit, {&value, 1});
}

void fb_put_s(Unit& unit, std::string_view text) {
    UnitDescriptor& state = unit.descriptor();
    // The limit applies to the text as given, before its end is trimmed.
    if (text.size() > longest_counted_string) {
        state.error = WF_TOOSMALL;
        return;
    }
    text = platform::trim_right(text);
    // One byte more than the text is reserved, for the length that take_string reads first. A text
    // of "ab" followed by blanks is stored as 3 bytes: the length 2, then a and b. After a failure
    // place_for has set the error, and nothing is stored.
    if (std::byte* const to = place_for(state, {1, FieldType::string}, 1 + text.size())) {
        *to = static_cast<std::byte>(text.size());
        std::ranges::copy(std::as_bytes(std::span(text)), to + 1);
    }
}

void fb_put_ln(Unit& unit, std::span<const bool> values) {
    static_assert(sizeof(bool) == 1, "a logical is stored as it lies in memory");
    put_fields(unit, FieldType::logical, values);
}

void fb_put_cn(Unit& unit, std::string_view values) {
    // The type is named because it can't be deduced from a string_view, which converts to a span
    // only once the type is known.
    put_fields<char>(unit, FieldType::character, values);
}

void fb_put_wn(Unit& unit, std::span<const std::int16_t> values) {
    put_fields(unit, FieldType::word, values);
}

void fb_put_in(Unit& unit, std::span<const std::int32_t> values) {
    put_fields(unit, FieldType::integer, values);
}

void fb_put_rn(Unit& unit, std::span<const float> values) {
    put_fields(unit, FieldType::real, values);
}

void fb_put_dn(Unit& unit, std::span<const double> values) {
    put_fields(unit, FieldType::double_real, values);
}

}  // namespace fravel::foundation
