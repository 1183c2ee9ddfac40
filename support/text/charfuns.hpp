// Texts of the numeric code. Only the blank itself pads a text here; the helpers of
// `platform/io/text.hpp` count control characters as blanks too. Results come without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/text.hpp"

namespace fravel::support {

/// The length without trailing blanks.
[[nodiscard]] constexpr std::size_t longch(std::string_view text) {
    return text.find_last_not_of(' ') + 1;
}

/// The text without trailing blanks.
[[nodiscard]] constexpr std::string_view unpadded(std::string_view text) {
    return text.substr(0, longch(text));
}

/// The text without leading blanks.
[[nodiscard]] constexpr std::string_view supbld(std::string_view text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    return text;
}

/// The character in upper case.
[[nodiscard]] constexpr char majcar(char c) {
    return platform::to_upper(c);
}

/// Whether the character is a decimal digit.
[[nodiscard]] constexpr bool estchf(char c) {
    return platform::is_digit(c);
}

/// The text in upper case.
[[nodiscard]] std::string majch(std::string_view text);

/// The text without the `count` characters from index `first`.
[[nodiscard]] std::string decalg(std::string_view text, std::size_t first, int count);

/// The text without any blank or control character: at most 200 characters.
[[nodiscard]] std::string supbl(std::string_view text);

enum class NumberKind { integer, real };

/// Whether the first 80 characters hold one number of that kind and nothing else.
[[nodiscard]] bool estnum(std::string_view text, NumberKind kind);

/// The characters that the integer takes in decimal, its sign included: 1 to 9.
[[nodiscard]] int nbchif(std::int64_t value);

/// The integer in decimal, as precise as a 32-bit real holds it: at most 10 characters.
[[nodiscard]] std::string entch(int value);

/// The real with that many decimals.
[[nodiscard]] std::string reech(float value, int decimals);

/// The value of a hexadecimal text, wrapped to 32 bits. No character is rejected.
[[nodiscard]] std::int32_t hexent(std::string_view text);

/// The first `max_words` words of the text, each cut to `word_length`. Blanks and control
/// characters separate them.
[[nodiscard]] std::vector<std::string_view> decmot(
    std::string_view text, std::size_t max_words, std::size_t word_length = std::string_view::npos);

/// The expanded name of a toolpath's file: in the work zone, or in $TMP for toolpath 0.
[[nodiscard]] std::string nomout(int toolpath, std::string_view extension);

/// The toolpath's number for display: "12", or "12" + `variant_separator` + "3" for 30012.
[[nodiscard]] std::string txtout(int toolpath, std::string_view variant_separator);

}  // namespace fravel::support
