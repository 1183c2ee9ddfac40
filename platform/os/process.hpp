// The running process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fravel::platform {

[[nodiscard]] std::uint32_t process_id();

/// The value of a variable of the process environment.
[[nodiscard]] std::optional<std::string> environment_variable(std::string_view name);

/// Every "NAME=value" of the process environment, in its order.
[[nodiscard]] std::vector<std::string> environment_entries();

/// The words of this process's command line in UTF-8, from what `main` was given: some hosts hand
/// `main` the words in another character set, and keep them whole only in their own form.
[[nodiscard]] std::vector<std::string> command_line_words(int argc, char** argv);

/// Bytes of memory that the machine can still give without swapping.
[[nodiscard]] std::int64_t available_memory();

/// For a program that frees and allocates megabytes in turn: what it frees is not handed back to
/// the system at once, which would have to clear it page by page for the next use.
void keep_freed_memory();

/// Keeps all that this process starts from now on, and all that they start in turn, below it for
/// `terminate_process_tree`, also where a process between them has ended. What runs on after this
/// process has ended is no longer held.
void hold_descendants();

/// Makes a write beyond a file size limit fail like any other, instead of ending the process.
void survive_failed_writes();

}  // namespace fravel::platform
