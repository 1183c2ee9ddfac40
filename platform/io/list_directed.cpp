#include "platform/io/list_directed.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/io/text.hpp"

namespace fravel::platform {
namespace {

constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

constexpr bool ends_value(char c) {
    return is_space(c) || c == ',' || c == '/';
}

/// Cuts the characters that satisfy `belongs` off the front of a text.
template <class Predicate>
std::string_view cut_while(std::string_view& text, Predicate belongs) {
    std::size_t count = 0;
    while (count < text.size() && belongs(text[count])) ++count;
    const std::string_view front = text.substr(0, count);
    text.remove_prefix(count);
    return front;
}

/// Cuts one of the characters off the front of a text; returns it, or 0.
char cut_one_of(std::string_view& text, std::string_view characters) {
    if (text.empty() || characters.find(text.front()) == std::string_view::npos) return 0;
    const char c = text.front();
    text.remove_prefix(1);
    return c;
}

/// Reads a number in the form that nearly all have from the front of a text, and returns its
/// length; 0 for anything else.
template <class Number>
std::size_t read_common_form(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && std::isfinite(value) ? end - text.data() : 0;
}

/// The power of ten of the first significant digit of a real written as digits with a point,
/// times ten to the exponent; nothing when all its digits are zeros. Only the text decides, so it
/// is the same on every host. An exponent too long for a number counts as a very large one.
std::optional<std::int64_t> leading_power(std::string_view mantissa, bool negative_exponent,
                                          std::string_view exponent) {
    constexpr std::int64_t far_beyond = std::int64_t{1} << 48;
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return std::nullopt;

    const auto digit_power =
        static_cast<std::int64_t>(point) - static_cast<std::int64_t>(first) - (first < point);
    std::int64_t power = 0;
    for (const char digit : exponent) power = std::min(10 * power + (digit - '0'), far_beyond);
    return digit_power + (negative_exponent ? -power : power);
}

/// A real with a leading "+", a D exponent or an exponent without its letter, or one so small that
/// the type holds it as zero.
template <class Real>
std::optional<Real> parse_rare_real(std::string_view word) {
    const bool negative = cut_one_of(word, "+-") == '-';
    const std::string_view mantissa =
        cut_while(word, [](char c) { return is_digit(c) || c == '.'; });
    const bool has_letter = cut_one_of(word, "EeDd") != 0;
    const char exponent_sign = cut_one_of(word, "+-");
    const std::string_view exponent = cut_while(word, is_digit);
    if (!word.empty() || (has_letter || exponent_sign != 0) == exponent.empty())
        return std::nullopt;

    std::string plain(mantissa);
    plain.append(exponent_sign == '-' ? "e-0" : "e0").append(exponent);
    const char* const last = plain.data() + plain.size();
    Real value = 0;
    const auto [end, error] = std::from_chars(plain.data(), last, value);
    if (end != last) return std::nullopt;
    // Out of range is either beyond the largest value or below half the smallest denormal, and
    // the units place lies far between the two.
    if (error == std::errc::result_out_of_range) {
        const std::optional<std::int64_t> power =
            leading_power(mantissa, exponent_sign == '-', exponent);
        if (power && *power >= 0) return std::nullopt;
        value = 0;
    }
    return negative ? -value : value;
}

/// The length of the quoted text at the front, quotes included; nothing when it is not closed.
std::optional<std::size_t> quoted_length(std::string_view text) {
    const char quote = text.front();
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] != quote) continue;
        if (++at == text.size() || text[at] != quote) return at;
    }
    return std::nullopt;
}

bool is_quoted(std::string_view text) {
    return text.starts_with('\'') || text.starts_with('"');
}

std::string unquoted(std::string_view word) {
    if (!is_quoted(word)) return std::string(word);
    std::string text;
    for (std::size_t at = 1; at + 1 < word.size(); ++at) {
        text += word[at];
        if (word[at] == word.front()) ++at;
    }
    return text;
}

/// A whole real keeps a decimal point, so that it looks like one.
template <class Real>
void append_shortest(std::string& line, Real value) {
    std::array<char, 32> text;
    char* const end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    std::replace(text.data(), end, 'e', 'E');
    line.append(text.data(), end);
    if (std::all_of(text.data(), end, [](char c) { return is_digit(c) || c == '-'; })) line += ".0";
}

}  // namespace

template <class Number>
std::optional<Number> parse_number(std::string_view word) {
    Number value = 0;
    if (!word.empty() && read_common_form(word, value) == word.size()) return value;
    if constexpr (std::is_floating_point_v<Number>) {
        return parse_rare_real<Number>(word);
    } else {
        if (word.size() < 2 || word[0] != '+' || !is_digit(word[1])) return std::nullopt;
        return parse_number<Number>(word.substr(1));
    }
}

template std::optional<int> parse_number(std::string_view);
template std::optional<float> parse_number(std::string_view);
template std::optional<double> parse_number(std::string_view);

/// Moves to where the next value begins. False when the variable gets none.
bool ListInput::find_value() {
    if (status_ != ReadStatus::ok) return false;
    if (repeats_left_ > 0) return true;
    while (!ended_) {
        cut_while(rest_, is_space);
        if (rest_.empty()) {
            const auto line = file_ != nullptr ? file_->next_line() : std::nullopt;
            if (!line) {
                status_ = ReadStatus::end_of_file;
                return false;
            }
            rest_ = *line;
        } else if (rest_.front() == ',') {
            rest_.remove_prefix(1);
            if (!std::exchange(after_value_, false)) break;
        } else if (rest_.front() == '/') {
            ended_ = true;
        } else {
            after_value_ = true;
            return true;
        }
    }
    skipped_ = true;
    return false;
}

/// The text of the value found, or of the one being repeated. Nothing for an empty or malformed
/// one.
std::optional<std::string_view> ListInput::cut_value() {
    if (repeats_left_ == 0) {
        std::string_view after_count = rest_;
        const std::string_view count = cut_while(after_count, is_digit);
        repeats_left_ = 1;
        if (!count.empty() && cut_one_of(after_count, "*") != 0) {
            repeats_left_ = parse_number<int>(count).value_or(0);
            rest_ = after_count;
        }
        const std::optional<std::size_t> length =
            is_quoted(rest_) ? quoted_length(rest_)
                             : std::ranges::find_if(rest_, ends_value) - rest_.begin();
        if (repeats_left_ == 0 || !length) {
            status_ = ReadStatus::error;
            return std::nullopt;
        }
        repeated_ = rest_.substr(0, *length);
        rest_.remove_prefix(*length);
    }
    --repeats_left_;
    if (!repeated_.empty()) return repeated_;
    skipped_ = true;
    return std::nullopt;
}

template <class Number>
void ListInput::take_number(Number& value) {
    if (!find_value()) return;
    if (repeats_left_ == 0) {
        Number number = 0;
        const std::size_t length = read_common_form(rest_, number);
        if (length > 0 && (length == rest_.size() || ends_value(rest_[length]))) {
            rest_.remove_prefix(length);
            value = number;
            return;
        }
    }
    const std::optional<std::string_view> word = cut_value();
    if (!word) return;
    const std::optional<Number> number = parse_number<Number>(*word);
    if (number) {
        value = *number;
    } else {
        status_ = ReadStatus::error;
    }
}

void ListInput::take(int& value) {
    take_number(value);
}

void ListInput::take(float& value) {
    take_number(value);
}

void ListInput::take(double& value) {
    take_number(value);
}

void ListInput::take(std::string& value) {
    if (!find_value()) return;
    if (const std::optional<std::string_view> word = cut_value()) value = unquoted(*word);
}

void ListOutput::begin(Item item) {
    if (last_ != Item::none && (last_ == Item::number || item == Item::number)) line_ += ' ';
    last_ = item;
}

void ListOutput::put(std::string_view text) {
    begin(Item::text);
    line_ += text;
}

void ListOutput::put(float value) {
    begin(Item::number);
    append_shortest(line_, value);
}

void ListOutput::put(double value) {
    begin(Item::number);
    append_shortest(line_, value);
}

void ListOutput::put_integer(std::int64_t value) {
    begin(Item::number);
    line_ += std::to_string(value);
}

}  // namespace fravel::platform
