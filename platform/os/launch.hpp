// Other processes: starting, watching and ending them, and the host's command shell.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fravel::platform {

/// Names one process, and is positive.
using ProcessId = std::int32_t;

enum class Console {
    shared,     ///< That of this process.
    own,        ///< A new one; a new session on a host without console windows.
    iconified,  ///< A new one, minimised and not activated.
    none,       ///< Neither a console nor standard streams.
};

/// A host ignores what it has no means for.
struct StartOptions {
    Console console = Console::shared;
    std::string title;                    ///< Of a new console.
    bool hands_standard_streams = false;  ///< Where the host does not do so by itself.
};

/// Starts the program that the first word names, along PATH when it has no directory. Each word
/// reaches it whole and unchanged. Nothing when the program could not be started.
[[nodiscard]] std::optional<ProcessId> start_process(std::span<const std::string> words,
                                                     const StartOptions& options);

/// Waits for a process that this one has started, and gives its exit code.
[[nodiscard]] std::optional<int> wait_for_process(ProcessId process);

enum class ProcessState { inaccessible = -1, ended = 0, running = 1 };

/// A process runs while any of its threads does, and not once it has ended, even while its parent
/// has yet to ask for its exit code.
[[nodiscard]] ProcessState process_state(ProcessId process);

/// Ends a running process, but not the processes that it has started. True only when it has ended
/// within a moment, not when it was merely told to.
[[nodiscard]] bool terminate_process(ProcessId process);

/// Ends a running process and all that run below it, but never this one. False when any is left.
[[nodiscard]] bool terminate_process_tree(ProcessId process);

/// The first words of a process's command line; none when they cannot be told.
[[nodiscard]] std::vector<std::string> process_command(ProcessId process);

/// Whether an exit code is wide enough for a process id.
extern const bool exit_code_holds_process_id;

/// What the file name of a program may end with, the preferred ending first.
[[nodiscard]] std::span<const std::string_view> program_suffixes();

struct CommandShell {
    std::string_view file_name;       ///< To be found along PATH.
    std::string_view command_option;  ///< Makes it run the command in the next word, and end.
    /// The endings of the files that the system starts by itself, given their words as they stand,
    /// and that are better started so: the shell would read their words, and their path, on the way
    /// and act on some of their characters whatever the quoting. None where the quoting holds.
    std::span<const std::string_view> started_without_it = {};
};

[[nodiscard]] CommandShell command_shell();

/// The shell command made of `head`, which the shell interprets, and arguments that reach their
/// receiver whole and unchanged.
[[nodiscard]] std::string shell_command(std::string_view head,
                                        std::span<const std::string> arguments);

/// The head of a command that makes the shell at the path `shell` run a program or ".bat" script.
[[nodiscard]] std::string shell_call(std::string_view shell, std::string_view file);

}  // namespace fravel::platform
