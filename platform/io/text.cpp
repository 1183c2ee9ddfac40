/*
 * Fills `printf` patterns from typed values, and compares and pads short texts. `format_arguments`
 * rebuilds each conversion without length modifiers and with every `*` replaced by its number;
 * `converted` then picks the C type that the letter needs. A value of the wrong kind therefore
 * throws before it reaches `snprintf`.
 */
#include "platform/io/text.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace fravel::platform {
namespace {

template <class Value>
std::string printed(const std::string& conversion, Value value) {
    // The first call only measures. The second also writes a null, which falls on the string's own
    // terminator.
    std::string text(std::snprintf(nullptr, 0, conversion.c_str(), value), '\0');
    std::snprintf(text.data(), text.size() + 1, conversion.c_str(), value);
    return text;
}

template <class Value>
Value value_of(const FormatArgument& argument) {
    if (const Value* const value = std::get_if<Value>(&argument.value)) return *value;
    throw std::logic_error("a value does not suit its place in a message");
}

/// One conversion: `layout` is its "%" with the flags, width and precision.
std::string converted(const std::string& layout, char letter, const FormatArgument& argument) {
    switch (letter) {
        case 's': {
            const std::string text(value_of<std::string_view>(argument));
            // A bare "%s" bypasses `snprintf`, so a text with a null character inside stays whole.
            return layout == "%" ? text : printed(layout + letter, text.c_str());
        }
        case 'c':
            return printed(layout + letter, static_cast<int>(value_of<std::int64_t>(argument)));
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
            // Integers are held in 64 bits whatever their original size, hence the fixed "ll":
            // "%5d" is printed as "%5lld".
            return printed(layout + "ll" + letter,
                           static_cast<long long>(value_of<std::int64_t>(argument)));
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': return printed(layout + letter, value_of<double>(argument));
        default: throw std::logic_error("unknown conversion in a message");
    }
}

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, to_upper, to_upper);
}

bool fill_padded(std::span<char> field, std::string_view text) {
    // "abc" fills a field of 5 with two blanks after it; a field of 2 gets "ab" and the result is
    // false.
    const std::size_t copied = text.copy(field.data(), field.size());
    std::ranges::fill(field.subspan(copied), ' ');
    return copied == text.size();
}

std::string format_arguments(std::string_view pattern,
                             std::initializer_list<FormatArgument> arguments) {
    const FormatArgument* next = arguments.begin();
    const auto take = [&]() -> const FormatArgument& {
        if (next == arguments.end()) throw std::logic_error("too few values for a message");
        return *next++;
    };

    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%') {
            text += pattern[at];
            continue;
        }
        const std::size_t letter = pattern.find_first_not_of("-+ #.*0123456789lh", at + 1);
        std::string layout;
        for (const char c : pattern.substr(at, letter - at)) {
            if (c == '*') {
                // The number for a `*` is taken before the value itself: "%-*d" with 6 and 42
                // gives the layout "%-6", then prints 42.
                layout += std::to_string(value_of<std::int64_t>(take()));
            } else if (c != 'l' && c != 'h') {
                layout += c;
            }
        }
        // `at` throws when the pattern ends inside a conversion, where `letter` is `npos`. "%%"
        // takes no value.
        text += pattern.at(letter) == '%' ? "%" : converted(layout, pattern[letter], take());
        at = letter;
    }
    return text;
}

}  // namespace fravel::platform
