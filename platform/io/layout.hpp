// Fixed-width fields of text records: the I, F, E and A layouts.
//
//     layout(field_f(x, 10, 3), field_i(n, 10), " text")       // (f10.3,i10,' text')
//
// A number is right-aligned; one that does not fit fills its field with asterisks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fravel::platform {

struct IntegerField {
    std::int64_t value;
    int width;
    int min_digits;
};

struct FixedField {
    double value;
    int width;
    int decimals;
};

struct ExponentField {
    double value;
    int width;
    int digits;
};

struct TextField {
    std::string_view value;
    int width;
};

/// Iw, or Iw.m with leading zeros.
[[nodiscard]] constexpr IntegerField field_i(std::int64_t value, int width, int min_digits = 1) {
    return {value, width, min_digits};
}

/// Fw.d.
[[nodiscard]] constexpr FixedField field_f(double value, int width, int decimals) {
    return {value, width, decimals};
}

/// Ew.d, as in 0.1234E+02.
[[nodiscard]] constexpr ExponentField field_e(double value, int width, int digits) {
    return {value, width, digits};
}

/// Aw: a longer text is cut, a shorter one is right-aligned.
[[nodiscard]] constexpr TextField field_a(std::string_view value, int width) {
    return {value, width};
}

/// The text cut or filled with blanks to `width` characters, as a fixed-length text holds it.
[[nodiscard]] std::string padded(std::string_view text, std::size_t width);

/// What becomes of a number that fills or overflows its field.
enum class Fit {
    exact,  ///< The field keeps its width.
    apart,  ///< The number gets the digits it needs and a blank before it, so that a list-directed
            ///< read finds it again.
};

void append_field(std::string& line, IntegerField field, Fit fit);
void append_field(std::string& line, FixedField field, Fit fit);
void append_field(std::string& line, ExponentField field, Fit fit);
void append_field(std::string& line, TextField field, Fit fit);
void append_field(std::string& line, std::string_view text, Fit fit);

/// The fields side by side.
template <class... Fields>
[[nodiscard]] std::string layout(const Fields&... fields) {
    std::string line;
    (append_field(line, fields, Fit::exact), ...);
    return line;
}

/// As `layout`, for a line that is read back list-directed (`Fit::apart`).
template <class... Fields>
[[nodiscard]] std::string layout_apart(const Fields&... fields) {
    std::string line;
    (append_field(line, fields, Fit::apart), ...);
    return line;
}

/// The `width` characters from index `first`; fewer, or none, where the line is shorter.
[[nodiscard]] constexpr std::string_view columns(std::string_view line, std::size_t first,
                                                 std::size_t width) {
    return first < line.size() ? line.substr(first, width) : std::string_view();
}

/// Reads an I field. Blanks are ignored, and a blank field is 0.
[[nodiscard]] std::optional<int> read_i(std::string_view field);

/// Reads an F or E field. Blanks are ignored, and a blank field is 0; without a decimal point the
/// last `decimals` digits are the fraction.
[[nodiscard]] std::optional<double> read_f(std::string_view field, int decimals);

}  // namespace fravel::platform
