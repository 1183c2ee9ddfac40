// Command lines, which the system hands to a program whole: the program itself cuts them into
// words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fravel::platform::windows {

/// The words of a command line in UTF-8, cut as the C runtime cuts them: blanks part words outside
/// quotes, a doubled quote within quotes is one quote and the quotes go on, and backslashes are
/// plain characters except before a quote. The first word, the program, knows no backslash
/// escapes.
[[nodiscard]] std::vector<std::string> words_of(std::wstring_view line);

}  // namespace fravel::platform::windows
