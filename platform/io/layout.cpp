/*
 * Turns numbers and texts into fixed-width fields appended to a line, and reads such fields back.
 * A number is first built without padding in a `Digits` buffer on the stack, may lose its optional
 * zero, and is then aligned by `append_number`, which alone decides what happens when it does not
 * fit. Fixed fields try integer arithmetic first and fall back on the exact library conversion
 * near a tie or for large values. Reading removes the blanks, puts in an implied decimal point and
 * leaves the rest to `parse_number`.
 */
#include "platform/io/layout.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/io/list_directed.hpp"
#include "platform/io/text.hpp"

namespace fravel::platform {
namespace {

// Sizes the buffer of `Digits`; the asserts in `append_field` hold callers to it.
constexpr int most_decimals = 60;

// Goes up to 10^13, because `add_scaled` can get 10^12 units after rounding and must find a power
// above them.
constexpr auto powers_of_ten = [] {
    std::array<std::uint64_t, 14> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = 10 * powers[i - 1];
    return powers;
}();

/// The text of one number: room for the largest double with the most decimals.
class Digits {
public:
    void add(char c) { text_[size_++] = c; }

    /// The integer with at least `width` digits.
    void add(std::uint64_t value, int width) {
        // Zero counts as no digits, so `width` alone decides how many zeros appear. The value 7
        // with width 3 gives "007".
        int count = 0;
        for (std::uint64_t rest = value; rest != 0; rest /= 10) ++count;
        count = std::max(count, width);
        for (int i = count; i > 0; --i, value /= 10) {
            text_[size_ + i - 1] = static_cast<char>('0' + value % 10);
        }
        size_ += count;
    }

    /// The number of that many units of the last decimal. Dividing by constants alone is quick.
    void add_scaled(std::uint64_t units, int decimals) {
        // Starting at `decimals + 1` guarantees a digit before the point: 5 units with 3 decimals
        // give "0.005", and 12345 units with 2 decimals give "123.45". The digits are then written
        // from the right.
        int count = decimals + 1;
        while (units >= powers_of_ten[count]) ++count;
        size_ += count + 1;
        char* place = &text_[size_];
        const auto put_digits = [&](int number) {
            for (; number > 0; --number, units /= 10)
                *--place = static_cast<char>('0' + units % 10);
        };
        put_digits(decimals);
        *--place = '.';
        put_digits(count - decimals);
    }

    void add(std::string_view text) { size_ += text.copy(&text_[size_], text.size()); }

    /// The real, exactly rounded.
    void add(double value, std::chars_format form, int decimals) {
        char* const last = text_.data() + text_.size();
        size_ = std::to_chars(&text_[size_], last, value, form, decimals).ptr - text_.data();
    }

    /// The zero before the point is optional: it goes when the field has no room for it.
    void drop_optional_zero(int width) {
        const std::size_t zero = text_[0] == '-' ? 1 : 0;
        const std::string_view unsigned_text = text().substr(zero);
        // Acts only when the text is exactly one character too long: "-0.5" becomes "-.5" in width
        // 3. A lone "0." stays, as it would lose its only digit.
        if (size_ != width + 1U || !unsigned_text.starts_with("0.") || unsigned_text == "0.")
            return;
        std::copy(&text_[zero + 1], &text_[size_], &text_[zero]);
        --size_;
    }

    [[nodiscard]] std::string_view text() const { return {text_.data(), size_}; }

private:
    // Left uninitialised; only the first `size_` characters mean anything.
    std::array<char, 320 + most_decimals> text_;
    std::size_t size_ = 0;
};

void append_number(std::string& line, std::string_view number, int width, Fit fit) {
    const std::ptrdiff_t room = width - std::ssize(number);
    if (room < 0 && fit == Fit::exact) {
        line.append(width, '*');
        return;
    }
    // A writer's buffer holds the earlier lines too.
    const bool is_first = line.empty() || line.back() == '\n';
    // At the start of a line a number that just fills its field needs no blank. Later on, "12.50"
    // in width 5 after a "7" has no room left and gets one blank, so the two do not merge.
    const bool touches = is_first ? room < 0 : line.back() != ' ' && line.back() != ',';
    line.append(std::max<std::ptrdiff_t>(room, fit == Fit::apart && touches ? 1 : 0), ' ');
    line.append(number);
}

// Picks the longest form the width allows. A word that is still too long, such as "-Inf" in width
// 3, is treated by `append_number` like any other number.
std::string_view word_for_non_finite(double value, int width) {
    if (std::isnan(value)) return "NaN";
    if (value < 0) return width > 8 ? "-Infinity" : "-Inf";
    if (width > 8) return "+Infinity";
    return width == 8 ? "Infinity" : width > 3 ? "+Inf" : "Inf";
}

/// Rounds in integers, which is several times faster than the general conversion. That is exact
/// unless the rounding error of the scaled value could carry it across a half.
bool add_fixed_quickly(Digits& digits, double magnitude, int decimals) {
    constexpr int most_quick_decimals = 9;
    constexpr double largest_scaled = 1e12;
    constexpr double error_at_largest = 1e-3;
    // Must come before the table is indexed. Each return of false leaves `digits` untouched, so
    // the caller can add the number another way.
    if (decimals > most_quick_decimals) return false;

    const double scaled = magnitude * static_cast<double>(powers_of_ten[decimals]);
    if (scaled >= largest_scaled) return false;
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    // Below 10^12 the product is off by less than 10^-4, so only a fraction this close to a half
    // is in doubt. 2.675 with 2 decimals is refused here, while 3.14159 with 3 gives 3141.59 and
    // so 3142 units, "3.142". Near a whole number the error does no harm, as both sides round to
    // the same units.
    if (std::abs(fraction - 0.5) < error_at_largest) return false;

    digits.add_scaled(whole + (fraction > 0.5 ? 1 : 0), decimals);
    return true;
}

/// Adds "0.ddd" and the exponent that goes with it.
void add_normalised(Digits& digits, double magnitude, int count) {
    Digits scientific;
    // One digit stands before the point, hence `count - 1` decimals. 12.34 with 4 digits gives
    // "1.234e+01", which becomes "0.1234E+02": the point moves left, so the exponent grows by one.
    // Zero keeps exponent 0.
    scientific.add(magnitude, std::chars_format::scientific, count - 1);
    const std::string_view text = scientific.text();
    const std::size_t letter = text.find('e');

    digits.add("0.");
    for (const char c : text.substr(0, letter)) {
        if (c != '.') digits.add(c);
    }
    const int exponent = magnitude == 0 ? 0 : *parse_number<int>(text.substr(letter + 1)) + 1;
    // A three-digit exponent takes the place of the letter, as in "0.1000+101" for 1e100;
    // `parse_number` accepts that form.
    if (std::abs(exponent) < 100) digits.add('E');
    digits.add(exponent < 0 ? '-' : '+');
    digits.add(std::abs(exponent), 2);
}

// Blanks inside a number go too, so "1 2" reads as 12.
std::string without_blanks(std::string_view field) {
    std::string packed(field);
    std::erase(packed, ' ');
    return packed;
}

}  // namespace

std::string padded(std::string_view text, std::size_t width) {
    std::string field(text.substr(0, width));
    field.resize(width, ' ');
    return field;
}

void append_field(std::string& line, IntegerField field, Fit fit) {
    assert(field.min_digits <= most_decimals);
    const auto bits = static_cast<std::uint64_t>(field.value);
    Digits digits;
    if (field.value < 0) digits.add('-');
    // Negating the unsigned bits also works for the smallest 64-bit integer, whose magnitude has
    // no signed form.
    digits.add(field.value < 0 ? -bits : bits, field.min_digits);
    append_number(line, digits.text(), field.width, fit);
}

void append_field(std::string& line, FixedField field, Fit fit) {
    assert(field.decimals >= 0 && field.decimals <= most_decimals);
    if (!std::isfinite(field.value)) {
        return append_number(line, word_for_non_finite(field.value, field.width), field.width, fit);
    }
    Digits digits;
    // The sign bit is tested rather than `< 0`, so negative zero keeps its minus.
    if (std::signbit(field.value)) digits.add('-');
    if (!add_fixed_quickly(digits, std::abs(field.value), field.decimals)) {
        digits.add(std::abs(field.value), std::chars_format::fixed, field.decimals);
        // The library writes no point without decimals, whereas the quick way has already written
        // one.
        if (field.decimals == 0) digits.add('.');
    }
    digits.drop_optional_zero(field.width);
    append_number(line, digits.text(), field.width, fit);
}

void append_field(std::string& line, ExponentField field, Fit fit) {
    assert(field.digits >= 1 && field.digits <= most_decimals);
    if (!std::isfinite(field.value)) {
        return append_number(line, word_for_non_finite(field.value, field.width), field.width, fit);
    }
    Digits digits;
    if (std::signbit(field.value)) digits.add('-');
    add_normalised(digits, std::abs(field.value), field.digits);
    digits.drop_optional_zero(field.width);
    append_number(line, digits.text(), field.width, fit);
}

void append_field(std::string& line, TextField field, Fit /*fit*/) {
    const std::string_view text = field.value.substr(0, field.width);
    // Cannot go below zero, because the text was cut to the width first.
    line.append(field.width - text.size(), ' ');
    line.append(text);
}

void append_field(std::string& line, std::string_view text, Fit /*fit*/) {
    line.append(text);
}

std::optional<int> read_i(std::string_view field) {
    const std::string packed = without_blanks(field);
    // Anything but an integer that fits an `int` gives nothing, unlike a blank field.
    return packed.empty() ? 0 : parse_number<int>(packed);
}

std::optional<double> read_f(std::string_view field, int decimals) {
    std::string packed = without_blanks(field);
    if (packed.empty()) return 0.0;

    const std::size_t first = packed[0] == '+' || packed[0] == '-' ? 1 : 0;
    const std::size_t end = std::min(packed.find_first_not_of("0123456789", first), packed.size());
    if (end > first && packed.find('.') == std::string::npos) {
        // The zeros ensure enough digits for the fraction, and `end` then lies exactly `decimals`
        // digits before the end of the run. "-5" with 2 decimals becomes "-005" and then "-0.05".
        // An exponent after the digits stays behind them.
        packed.insert(first, decimals, '0');
        packed.insert(end, 1, '.');
    }
    return parse_number<double>(packed);
}

}  // namespace fravel::platform
