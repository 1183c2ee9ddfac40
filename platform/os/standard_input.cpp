#include "platform/os/standard_input.hpp"

#include <cstdio>

namespace fravel::platform {

std::optional<std::string> read_standard_input_line() {
    int c = std::getchar();
    if (c == EOF) return std::nullopt;

    std::string line;
    for (; c != EOF && c != '\n'; c = std::getchar()) line += static_cast<char>(c);
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

}  // namespace fravel::platform
