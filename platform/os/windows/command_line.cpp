#include "platform/os/windows/command_line.hpp"

#include <algorithm>

#include "platform/os/windows/names.hpp"

namespace fravel::platform::windows {

std::vector<std::string> words_of(std::wstring_view line) {
    const auto is_blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    std::vector<std::string> words;
    for (std::size_t i = 0;;) {
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i == line.size()) return words;

        const bool is_program = words.empty();
        std::wstring word;
        for (bool quoted = false; i < line.size() && (quoted || !is_blank(line[i])); ++i) {
            if (line[i] == L'"') {
                // Within quotes, a doubled quote stands for one and the quotes go on.
                const bool doubled = quoted && i + 1 < line.size() && line[i + 1] == L'"';
                if (doubled) {
                    word += L'"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
            } else if (line[i] != L'\\' || is_program) {
                word += line[i];
            } else {
                const std::size_t run_end = std::min(line.find_first_not_of(L'\\', i), line.size());
                const bool before_quote = run_end < line.size() && line[run_end] == L'"';
                const bool escapes_quote = before_quote && (run_end - i) % 2 == 1;
                word.append(before_quote ? (run_end - i) / 2 : run_end - i, L'\\');
                if (escapes_quote) word += L'"';
                i = escapes_quote ? run_end : run_end - 1;
            }
        }
        words.push_back(utf8(word));
    }
}

}  // namespace fravel::platform::windows
