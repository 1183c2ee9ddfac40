// Getting fields from the current record.
#include <type_traits>

#include "foundation/records/fbcommon.hpp"
#include "platform/io/text.hpp"

namespace fravel::foundation {
namespace {

/// Where the fields lie; nowhere after a failure, which becomes the unit's error.
const std::byte* take(UnitDescriptor& unit, FieldGroup fields, std::size_t size) {
    CurrentRecord& record = unit.record;
    if (const WfError failure = record.pass(fields, size, WF_BADTYPE); failure != WF_OK) {
        // Without a file the failure is reported as WF_NOTOPEN, whatever the record made of the
        // request.
        unit.error = unit.file ? failure : WF_NOTOPEN;
        return nullptr;
    }
    // A successful pass has already moved the cursor over the fields, so they start size bytes
    // back: a double taken at 4 leaves the cursor at 12, and 12 - 8 is 4.
    return record.bytes.data() + (record.cursor - size);
}

template <class Value>
Value load_field(const std::byte* from, ByteOrder order) {
    // A stored logical may be any byte, and a bool must not be given a pattern other than 0 or 1,
    // so the byte is compared and not copied.
    if constexpr (std::is_same_v<Value, bool>) {
        return *from != std::byte{0};
    } else {
        return load_number<Value>(from, order);
    }
}

template <class Value>
Value get_field(Unit& unit, FieldType type) {
    UnitDescriptor& state = unit.descriptor();
    const std::byte* const from = take(state, {1, type}, sizeof(Value));
    return from == nullptr ? Value{} : load_field<Value>(from, state.order);
}

template <class Value>
void get_fields(Unit& unit, FieldType type, std::span<Value> values) {
    // An empty run leaves the unit's error alone, even when no file is open.
    if (values.empty()) return;
    UnitDescriptor& state = unit.descriptor();
    // The whole run is taken in one step, so it is got entirely or not at all; after a failure the
    // caller's values keep what they held.
    const std::byte* from = take(state, {field_count(values.size()), type}, values.size_bytes());
    if (from == nullptr) return;

    for (Value& value : values) {
        value = load_field<Value>(from, state.order);
        from += sizeof value;
    }
}

// Gets a string stored as one length byte and its characters. The view points into the record's
// bytes, so it must be used or copied before they change.
std::optional<std::string_view> take_string(UnitDescriptor& unit) {
    const CurrentRecord& record = unit.record;
    const bool has_length = record.cursor < record.bytes.size();
    // The length has to be read before take moves the cursor. At the end of the record it counts
    // as 0, and take is then asked for a byte that isn't there and reports the failure. A length
    // byte of 5 at cursor 10 takes 6 bytes, with the text from 11 to 15.
    const auto length = has_length ? std::to_integer<std::size_t>(record.bytes[record.cursor]) : 0;
    const std::byte* const from = take(unit, {1, FieldType::string}, 1 + length);
    if (from == nullptr) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(from + 1), length);
}

}  // namespace

bool fb_get_l(Unit& unit) {
    return get_field<bool>(unit, FieldType::logical);
}

char fb_get_c(Unit& unit) {
    return get_field<char>(unit, FieldType::character);
}

std::int16_t fb_get_w(Unit& unit) {
    return get_field<std::int16_t>(unit, FieldType::word);
}

std::int32_t fb_get_i(Unit& unit) {
    return get_field<std::int32_t>(unit, FieldType::integer);
}

float fb_get_r(Unit& unit) {
    return get_field<float>(unit, FieldType::real);
}

double fb_get_d(Unit& unit) {
    return get_field<double>(unit, FieldType::double_real);
}

std::string fb_get_s(Unit& unit) {
    return std::string(take_string(unit.descriptor()).value_or(""));
}

void fb_get_s(Unit& unit, std::span<char> text) {
    const std::optional<std::string_view> stored = take_string(unit.descriptor());
    // The cursor has passed the string by now, so one that had to be cut is still consumed. When
    // nothing could be taken, the error is already set and the text is left as it was.
    if (stored && !platform::fill_padded(text, *stored)) unit.descriptor().error = WF_TOOSMALL;
}

void fb_get_ln(Unit& unit, std::span<bool> values) {
    get_fields(unit, FieldType::logical, values);
}

void fb_get_cn(Unit& unit, std::span<char> values) {
    get_fields(unit, FieldType::character, values);
}

void fb_get_wn(Unit& unit, std::span<std::int16_t> values) {
    get_fields(unit, FieldType::word, values);
}

void fb_get_in(Unit& unit, std::span<std::int32_t> values) {
    get_fields(unit, FieldType::integer, values);
}

void fb_get_rn(Unit& unit, std::span<float> values) {
    get_fields(unit, FieldType::real, values);
}

void fb_get_dn(Unit& unit, std::span<double> values) {
    get_fields(unit, FieldType::double_real, values);
}

}  // namespace fravel::foundation
