// Small helpers on texts. Blanks are the characters with codes 0 to 32.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace fravel::platform {

[[nodiscard]] constexpr bool is_blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

[[nodiscard]] constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

[[nodiscard]] constexpr char to_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

[[nodiscard]] constexpr std::string_view trim_left(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    return text;
}

[[nodiscard]] constexpr std::string_view trim_right(std::string_view text) {
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

[[nodiscard]] constexpr std::string_view trim(std::string_view text) {
    return trim_left(trim_right(text));
}

[[nodiscard]] bool equal_ignoring_case(std::string_view a, std::string_view b);

/// Copies the text into a fixed-length field and fills the rest with blanks. False when the text
/// had to be cut.
bool fill_padded(std::span<char> field, std::string_view text);

/// One value for `format_text`.
struct FormatArgument {
    FormatArgument(std::string_view text) : value(text) {}
    FormatArgument(const std::string& text) : value(std::string_view(text)) {}
    FormatArgument(const char* text) : value(std::string_view(text)) {}
    FormatArgument(double real) : value(real) {}

    template <class Integer>
    requires std::integral<Integer> || std::is_enum_v<Integer> FormatArgument(Integer integer)
        : value(static_cast<std::int64_t>(integer)) {}

    std::variant<std::string_view, std::int64_t, double> value;
};

[[nodiscard]] std::string format_arguments(std::string_view pattern,
                                           std::initializer_list<FormatArgument> arguments);

/// Fills a `printf` pattern. "%s" takes any kind of text and "%d" any size of integer; a value of
/// the wrong kind throws `std::logic_error`. For messages, not for hot loops.
template <class... Arguments>
[[nodiscard]] std::string format_text(std::string_view pattern, const Arguments&... arguments) {
    return format_arguments(pattern, {FormatArgument(arguments)...});
}

}  // namespace fravel::platform
