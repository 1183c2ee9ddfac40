/*
 * Sends text through the C streams, which hold the buffered bytes and the error flag. Error lines
 * and reads flush standard output first, so that the user sees everything in order.
 */
#include "platform/os/console.hpp"

#include <unistd.h>

#include <cstdio>

#include "platform/os/standard_input.hpp"

namespace fravel::platform {

// The stream remembers a failed write, which `console_failed` reports.
void console_write(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
}

void console_line(std::string_view text) {
    console_write(text);
    console_write("\n");
}

void console_error_line(std::string_view text) {
    console_flush();
    const std::string line = std::string(text) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void console_flush() {
    std::fflush(stdout);
}

bool console_failed() {
    // A write that only filled the buffer can still fail here, so the flag is read afterwards.
    console_flush();
    return std::ferror(stdout) != 0;
}

void console_clear() {
    // Keeps the escape sequences out of a file or pipe.
    if (::isatty(STDOUT_FILENO) == 0) return;
    console_write("\x1b[H\x1b[2J");
    console_flush();
}

std::optional<std::string> console_read_line() {
    console_flush();
    return read_standard_input_line();
}

}  // namespace fravel::platform
