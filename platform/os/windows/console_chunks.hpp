// Text for a console window, which takes it in pieces of bounded length.
#pragma once

#include <cstddef>
#include <string_view>

namespace fravel::platform::windows {

/// How many units of the text go to the console in one call that takes at most `most`, at least 2:
/// never one half of a pair of surrogates without the other, which the console would show as two
/// wrong characters.
[[nodiscard]] std::size_t console_chunk(std::wstring_view text, std::size_t most);

}  // namespace fravel::platform::windows
