#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fravel::platform {

/// Writes to standard output, buffered.
void console_write(std::string_view text);

/// Writes the text and a line end to standard output, buffered.
void console_line(std::string_view text);

/// Writes the text and a line end to standard error, after what standard output still holds.
void console_error_line(std::string_view text);

void console_flush();

/// Whether any of standard output was lost. Flushes it first.
[[nodiscard]] bool console_failed();

/// Clears the screen, when standard output is a terminal.
void console_clear();

/// The next line of standard input without its end; nothing at the end of the input. Shows a
/// pending prompt first.
[[nodiscard]] std::optional<std::string> console_read_line();

}  // namespace fravel::platform
