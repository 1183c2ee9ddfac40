// Console messages from texts or from lines of the catalogue `textg`, and default file names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/text/chtexg.hpp"

namespace fravel::cadconv {

/// Prints a catalogue line; with the bell when `line` is negative, and a blank line for 0.
void msgline(support::TextCache& texts, int line);

/// Prints a catalogue line as a prompt.
void msgask(support::TextCache& texts, int line);

/// Prints a catalogue line as a title.
void msgtitle(support::TextCache& texts, int line);

/// Prints a blank and the text as one line.
void txtline(std::string_view text);

/// Prints a blank, the text and " : ", without a line end.
void txtask(std::string_view text);

/// Prints the text, underlined.
void txttitle(std::string_view text);

/// Prints the text as a line that rings the bell.
void txtbeep(std::string_view text);

/// The last `count` capital letters of the text, in their order; fewer when it has fewer.
[[nodiscard]] std::string lastcaps(std::string_view text, std::size_t count);

/// The file name without the extension of its last component.
[[nodiscard]] std::string_view without_extension(std::string_view name);

/// The file name without its directory and its extension.
[[nodiscard]] std::string_view fstem(std::string_view name);

/// The stem of the file name with another extension: a file of the current directory.
[[nodiscard]] std::string fdefname(std::string_view name, std::string_view extension);

}  // namespace fravel::cadconv
