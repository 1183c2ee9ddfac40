// Between the UTF-8 of the programs and the UTF-16 of the system's wide calls.
#pragma once

#include <string>
#include <string_view>

namespace fravel::platform::windows {

/// Whether the text is UTF-8 throughout; ASCII is.
[[nodiscard]] bool is_utf8(std::string_view text);

/// The UTF-16 form of UTF-8 text. What is not UTF-8 becomes U+FFFD.
[[nodiscard]] std::wstring wide(std::string_view text);

/// The UTF-8 form of UTF-16 text. A lone surrogate becomes U+FFFD.
[[nodiscard]] std::string utf8(std::wstring_view text);

/// The name that the wide calls take, with "\" as its separators. One that holds a zero byte, where
/// the system would cut it, or that is not UTF-8, which would name another file, becomes the empty
/// name, which names nothing.
[[nodiscard]] std::wstring host_name(std::string_view name);

}  // namespace fravel::platform::windows
