#include "programs/zonetool/inspection/record_printer.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "foundation/records/fbcommon.hpp"
#include "platform/os/console.hpp"

namespace fravel::zonetool {
namespace {

using foundation::FieldType;

constexpr std::size_t number_digits = 4;
constexpr int room_after_number = 73;
constexpr int room_around_format = 67;
constexpr int room_on_continuation = 76;
constexpr std::size_t longest_piece = 75;
constexpr int real_precision = 6;

/// Only the lowest bit of a logical is shown, whereas the library takes any bit for true.
bool get_lowest_bit(foundation::Unit& unit) {
    if (!foundation::fb_get_l(unit)) return false;
    const foundation::CurrentRecord& record = unit.descriptor().record;
    return std::to_integer<int>(record.bytes[record.cursor - 1]) % 2 != 0;
}

}  // namespace

WfError RecordPrinter::dump_print_record(std::int64_t number) {
    begin(number);
    for (const foundation::FieldGroup group : unit_.format().groups) {
        if (group.type == FieldType::character) {
            add_characters(group.count);
        } else {
            for (int i = 0; i < group.count; ++i) add_field(group.type);
        }
    }
    if (unit_.error() == WF_OK) platform::console_line(lines_);
    return unit_.error();
}

void RecordPrinter::begin(std::int64_t number) {
    const std::string digits = std::to_string(number);
    lines_.assign(number_digits - std::min(digits.size(), number_digits), '0');
    lines_.append(digits).append(" : ");
    room_ = room_after_number;
    if (!unit_.header().sequential) return;

    const std::string format = unit_.format().text();
    lines_.append("'").append(format).append("' = ");
    room_ = room_around_format - static_cast<int>(format.size());
}

void RecordPrinter::add_characters(int count) {
    std::array<char, foundation::RecordFormat::most_fields_in_group> characters{};
    const std::span<char> field = std::span(characters).first(count);
    foundation::fb_get_cn(unit_, field);
    add_text({field.data(), field.size()});
}

void RecordPrinter::add_field(FieldType type) {
    switch (type) {
        case FieldType::character: return add_characters(1);
        case FieldType::string: return add_text(foundation::fb_get_s(unit_));
        case FieldType::logical: return add_value(get_lowest_bit(unit_) ? "1" : "0");
        case FieldType::word:
            return add_number(foundation::fb_get_w(unit_), foundation::FB_UNDEF_W, "**W**");
        case FieldType::integer:
            return add_number(foundation::fb_get_i(unit_), foundation::FB_UNDEF_I, "**I**");
        case FieldType::real:
            return add_number(foundation::fb_get_r(unit_), foundation::FB_UNDEF_R, "**R**",
                              std::chars_format::fixed, real_precision);
        case FieldType::double_real:
            return add_number(foundation::fb_get_d(unit_), foundation::FB_UNDEF_D, "**D**",
                              std::chars_format::general, real_precision);
    }
}

template <class Number, class... Notation>
void RecordPrinter::add_number(Number value, Number undefined, std::string_view marker,
                               Notation... notation) {
    if (value == undefined) return add_value(marker);

    std::array<char, 64> digits;  // The largest real takes 47.
    char* const start = digits.data();
    add_value({start, std::to_chars(start, start + digits.size(), value, notation...).ptr});
}

void RecordPrinter::add_text(std::string_view text) {
    for (; text.size() > longest_piece; text.remove_prefix(longest_piece)) {
        continue_line();
        lines_ += text.substr(0, longest_piece);
        room_ = 0;
    }
    add_value(text);
    // A text counts for two columns less than it takes, so its line may pass the 80th.
    room_ += 2;
}

void RecordPrinter::add_value(std::string_view value) {
    const int columns = static_cast<int>(value.size()) + 1;
    if (columns > room_) continue_line();
    lines_.append(value).push_back(' ');
    room_ -= columns;
}

void RecordPrinter::continue_line() {
    lines_ += "\n+   ";
    room_ = room_on_continuation;
}

}  // namespace fravel::zonetool
