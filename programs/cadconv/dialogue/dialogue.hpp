// Questions on the console, and the files that their answers name. The end of the console input
// is an input/output error: no question is asked for ever.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/text_file.hpp"

namespace fravel::cadconv {

/// What an error message calls the console.
inline constexpr std::string_view console_name = "standard input";

/// Prints list-directed lines that hold nothing.
void blank_lines(int count);

/// Prints the text between two blanks, without a line end.
void show_prompt(std::string_view text);

/// The next console line, without trailing blanks.
[[nodiscard]] std::string read_answer();

/// Prints the prompt, without a line end, and reads the answer.
[[nodiscard]] std::string ask(std::string_view prompt);

/// One integer from the next console line that is not blank; nothing when it holds none.
[[nodiscard]] std::optional<int> read_integer_answer();

/// As `read_integer_answer`, for a question that is not asked twice.
[[nodiscard]] int require_integer_answer(std::string_view expected);

/// The name with its variables and path lists resolved, whether or not the file exists.
[[nodiscard]] std::string expanded(std::string_view name);

/// Asks until the answer names a file that opens.
[[nodiscard]] platform::TextReader ask_input(std::string_view prompt);

/// Names of files that a translation still needs. Creating an output deletes the file of that
/// name, so it may be none of them.
using FilesInUse = std::initializer_list<std::string_view>;

/// Throws when the name, expanded, stands for a file in use.
void require_other_file(std::string_view name, FilesInUse in_use);

/// Creates a text file anew; the name is expanded. Nothing when that fails or the file is in use.
[[nodiscard]] std::optional<platform::TextWriter> try_create_output(std::string_view name,
                                                                    FilesInUse in_use);

/// As `try_create_output`, for a file that must be created.
[[nodiscard]] platform::TextWriter create_output(std::string_view name, FilesInUse in_use);

}  // namespace fravel::cadconv
