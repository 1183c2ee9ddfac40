// From a command name to a running process: a procedure, a program, a script or a shell command.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/os/launch.hpp"
#include "programs/zonetool/invocation.hpp"

namespace fravel::zonetool {

enum StartFlag : unsigned {
    WS_WAIT = 0x01,         ///< Wait for the process to end.
    WS_FORCE = 0x02,        ///< Run the command as given, without resolving its name.
    WS_NEW_CONSOLE = 0x04,  ///< The process gets a new, titled console.
    WS_ICONIFY = 0x08,      ///< The process gets a new console, minimised.
    WS_DETACHED = 0x10,     ///< The process gets no console, whatever the two above say.
    WS_SHELL = 0x20,        ///< Start a command shell in place of the command.
    WS_STD_HANDLES = 0x40,  ///< Hand the three standard streams to the process.
    WS_EXIT_CODE = 0x8000,  ///< Wait for the process, and give its exit code for its id.
};

/// A union of `StartFlag`s.
using StartFlags = unsigned;

/// Whether the flags make the command itself irrelevant.
[[nodiscard]] constexpr bool only_starts_shell(StartFlags flags) {
    return (flags & (WS_FORCE | WS_SHELL)) == WS_SHELL;
}

/// Starts commands. Their words stay apart all the way, so no blank or shell character in an
/// argument or a path changes what runs.
class Launcher {
public:
    using Hook = std::function<void(Words& command, platform::StartOptions& options)>;

    /// Resolves the command's name and starts it: the process id, or nothing after a failure.
    [[nodiscard]] std::optional<int> wsystem(const Words& command, std::string_view title,
                                             StartFlags flags);

    /// Starts the command as it is, and waits for it if the flags say so.
    [[nodiscard]] std::optional<int> ws_start(const Words& command, std::string_view title,
                                              StartFlags flags);

    /// The hook may change the next process that is created, and only that one.
    void before_next_creation(Hook hook) { hook_ = std::move(hook); }

private:
    using Location = std::optional<std::string>;

    /// Creates the process, with the console that the flags ask for.
    std::optional<platform::ProcessId> ws_create_process(Words command, std::string_view title,
                                                         StartFlags flags);

    /// The path of this utility in the installation.
    const Location& ws_locate_self();

    /// The path of the command shell.
    const Location& ws_locate_shell();

    /// The path of the procedure interpreter.
    const Location& ws_locate_interpreter();

    std::optional<Words> resolved(const Words& command);
    std::optional<Words> procedure_launch(const Words& command);
    std::optional<Words> path_launch(std::string_view file, std::span<const std::string> arguments);
    std::optional<Words> file_launch(std::string_view file, std::span<const std::string> arguments);
    std::optional<Words> shell_launch(std::string_view head,
                                      std::span<const std::string> arguments);
    std::optional<Words> shell_under_utility();

    Location self_;
    Location shell_;
    Location interpreter_;
    Hook hook_;
};

/// Whether this is what a launcher asks of the second copy of the utility: to run a shell command.
[[nodiscard]] bool is_shell_launch(const Words& command, StartFlags flags);

/// Whether this is what a launcher asks of the second copy of the utility: to run a shell, with a
/// command or for the user.
[[nodiscard]] bool runs_shell_as_copy(const Words& command, StartFlags flags);

/// Whether the process still runs; does not wait.
[[nodiscard]] platform::ProcessState ws_process_state(platform::ProcessId process);

/// Ends the process, and a shell command with all that it runs; false when that was not possible.
[[nodiscard]] bool ws_kill_process(platform::ProcessId process);

}  // namespace fravel::zonetool
