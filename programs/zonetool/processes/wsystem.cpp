#include "programs/zonetool/processes/wsystem.hpp"

#include <algorithm>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/names/forfile.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"

namespace fravel::zonetool {
namespace {

using foundation::err_trace;
using foundation::err_warning;
using platform::format_text;

using Finder = std::optional<std::string> (*)(std::string_view pattern);

/// Whether the name begins with a drive, as `C:prog.exe` does, which lies in the current
/// directory of drive C.
bool has_drive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':';
}

/// So that nobody searches for the file again.
std::string with_directory(std::string file) {
    if (foundation::dir_split(file).directory.empty() && !has_drive(file)) {
        return foundation::dir_join(".", file);
    }
    return file;
}

/// The result always has a directory.
std::optional<std::string> find_file(std::string_view pattern) {
    foundation::Expansion file = foundation::ff_resolve(pattern);
    if (file.code != WF_OK || platform::is_directory(file.text)) return std::nullopt;
    return with_directory(std::move(file.text));
}

/// The file that the name gives as it stands, with a directory.
std::optional<std::string> named_file(std::string_view name) {
    if (!platform::file_exists(name) || platform::is_directory(name)) return std::nullopt;
    return with_directory(std::string(name));
}

/// The pattern ends in ".exe", which stands for each ending that a program has on this host.
std::optional<std::string> find_program(std::string_view pattern) {
    const std::string stem(pattern.substr(0, pattern.rfind(".exe")));
    for (const std::string_view suffix : platform::program_suffixes()) {
        if (std::optional<std::string> file = find_file(stem + std::string(suffix))) return file;
    }
    return std::nullopt;
}

/// The file that the pattern stands for, with a warning when there is none.
std::optional<std::string> ws_locate(std::string_view pattern, Finder find) {
    std::optional<std::string> file = find(pattern);
    if (!file) err_warning(format_text("FRVexec : could not locate '%s'.\n", pattern));
    return file;
}

/// A name that starts at a directory: relative to the current one, from a root, after a drive, or
/// along a path list. Either separator may follow the drive.
bool is_explicit_path(std::string_view name) {
    const bool after_drive =
        has_drive(name) && name.size() >= 3 && platform::is_path_separator(name[2]);
    return name.find_first_of("?./\\") == 0 || after_drive;
}

std::span<const std::string> arguments_of(const Words& command) {
    return std::span(command).subspan(1);
}

Words with_arguments(Words head, std::span<const std::string> arguments) {
    head.insert(head.end(), arguments.begin(), arguments.end());
    return head;
}

/// A first word with blanks is a command line of its own, unless it is the path of a file.
Words with_name_apart(const Words& command) {
    const std::string& first = command.front();
    if (first.find(' ') == std::string::npos || platform::file_exists(first) ||
        (is_explicit_path(first) && find_file(first))) {
        return command;
    }
    Words words;
    for (std::size_t start = 0; start != std::string::npos;) {
        const std::size_t end = first.find(' ', start);
        words.push_back(first.substr(start, end - start));
        start = first.find_first_not_of(' ', end);
    }
    return with_arguments(std::move(words), arguments_of(command));
}

/// Whether the system itself starts the file that a path names, so that no shell stands between.
bool starts_without_shell(std::string_view file) {
    return std::ranges::any_of(
        platform::command_shell().started_without_it, [file](std::string_view ending) {
            return file.size() >= ending.size() &&
                   platform::equal_ignoring_case(file.substr(file.size() - ending.size()), ending);
        });
}

Words traced(Words command) {
    err_trace(format_text("FRVexec : %s\n", joined(command)));
    return command;
}

/// A program is started by itself, with its words as they stand.
Words program_launch(std::string_view program, std::span<const std::string> arguments) {
    return traced(with_arguments({std::string(program)}, arguments));
}

bool is_shell(std::string_view path) {
    return foundation::dir_split(path).last == platform::command_shell().file_name;
}

/// Whether the command is one that `shell_under_utility` makes.
bool waits_for_shell(const Words& command) {
    return command.size() >= 4 && command[1] == "exec" && command[2] == "-fw" &&
           is_shell(command[3]);
}

platform::Console console_for(StartFlags flags) {
    using platform::Console;
    if ((flags & WS_DETACHED) != 0) return Console::none;
    if ((flags & WS_ICONIFY) != 0) return Console::iconified;
    return (flags & WS_NEW_CONSOLE) != 0 ? Console::own : Console::shared;
}

}  // namespace

std::optional<int> Launcher::wsystem(const Words& command, std::string_view title,
                                     StartFlags flags) {
    std::optional<Words> launch;
    if (only_starts_shell(flags)) {
        launch = shell_under_utility();
    } else if (!command.empty()) {
        launch = (flags & WS_FORCE) != 0 ? with_name_apart(command) : resolved(command);
    }
    return launch ? ws_start(*launch, title, flags) : std::nullopt;
}

std::optional<int> Launcher::ws_start(const Words& command, std::string_view title,
                                      StartFlags flags) {
    const std::optional<platform::ProcessId> process = ws_create_process(command, title, flags);
    if (!process || (flags & (WS_WAIT | WS_EXIT_CODE)) == 0) return process;

    const std::optional<int> exit_code = platform::wait_for_process(*process);
    return (flags & WS_EXIT_CODE) != 0 ? exit_code : process;
}

std::optional<platform::ProcessId> Launcher::ws_create_process(Words command,
                                                               std::string_view title,
                                                               StartFlags flags) {
    using platform::Console;
    platform::StartOptions options{.console = console_for(flags),
                                   .hands_standard_streams = (flags & WS_STD_HANDLES) != 0};
    if (options.console == Console::own || options.console == Console::iconified) {
        options.title = title;
    }
    if (const Hook hook = std::exchange(hook_, nullptr)) hook(command, options);
    return platform::start_process(command, options);
}

const Launcher::Location& Launcher::ws_locate_self() {
    if (!self_) self_ = ws_locate("?EXE/zonetool.exe", find_program);
    return self_;
}

const Launcher::Location& Launcher::ws_locate_shell() {
    const std::string pattern = format_text("?/%s", platform::command_shell().file_name);
    if (!shell_) shell_ = ws_locate(pattern, find_file);
    return shell_;
}

const Launcher::Location& Launcher::ws_locate_interpreter() {
    if (!interpreter_) interpreter_ = find_file("$FRVCMD");
    if (!interpreter_) interpreter_ = ws_locate("?EXE/cmdwin01.exe", find_program);
    return interpreter_;
}

std::optional<Words> Launcher::resolved(const Words& command) {
    const Words words = with_name_apart(command);
    const std::string& name = words.front();
    const std::span<const std::string> arguments = arguments_of(words);

    if (is_explicit_path(name)) {
        if (const auto file = find_file(name)) return path_launch(*file, arguments);
        err_warning(format_text("FRVexec : could not find '%s'\n", name));
        return std::nullopt;
    }
    if (find_file(format_text("?PROCDATA/%s.prc", name))) return procedure_launch(words);
    if (const auto program = find_program(format_text("?EXE/%s.exe", name))) {
        return program_launch(*program, arguments);
    }
    if (const auto script = find_file(format_text("?/%s.bat", name))) {
        return file_launch(*script, arguments);
    }
    // A file whose name holds a blank or a separator is no command of the shell's, which would take
    // the name apart at the blank, or read a slash as the start of an option.
    if (name.find_first_of(" /\\") != std::string::npos) {
        if (const auto file = named_file(name)) return path_launch(*file, arguments);
    }
    err_trace(
        format_text("FRVexec : could not find an executable file for '%s'\n", joined(command)));
    return shell_launch(command.front(), arguments_of(command));
}

/// The interpreter finds the procedure by its bare name.
std::optional<Words> Launcher::procedure_launch(const Words& command) {
    const Location& interpreter = ws_locate_interpreter();
    if (!interpreter) return std::nullopt;

    Words launch = with_arguments({*interpreter}, command);
    err_trace(format_text("FRVexec : %s %s\n", joined(launch), joined(arguments_of(command))));
    return launch;
}

/// A program that a path names is started as one found along the list is, where the shell would
/// not hand on its words as they stand; anything else the shell runs.
std::optional<Words> Launcher::path_launch(std::string_view file,
                                           std::span<const std::string> arguments) {
    if (starts_without_shell(file)) return program_launch(file, arguments);
    return file_launch(file, arguments);
}

std::optional<Words> Launcher::file_launch(std::string_view file,
                                           std::span<const std::string> arguments) {
    if (!ws_locate_self() || !ws_locate_shell()) return std::nullopt;
    return shell_launch(platform::shell_call(*shell_, file), arguments);
}

std::optional<Words> Launcher::shell_launch(std::string_view head,
                                            std::span<const std::string> arguments) {
    std::optional<Words> launch = shell_under_utility();
    if (!launch) return std::nullopt;

    launch->emplace_back(platform::command_shell().command_option);
    launch->push_back(proof_against_cleaning(platform::shell_command(head, arguments)));
    return traced(std::move(*launch));
}

/// A second copy of the utility starts the shell and waits for it.
std::optional<Words> Launcher::shell_under_utility() {
    if (!ws_locate_self() || !ws_locate_shell()) return std::nullopt;
    return Words{*self_, "exec", "-fw", *shell_};
}

bool is_shell_launch(const Words& command, StartFlags flags) {
    return flags == (WS_FORCE | WS_WAIT) && command.size() == 3 && is_shell(command[0]) &&
           command[1] == platform::command_shell().command_option;
}

bool runs_shell_as_copy(const Words& command, StartFlags flags) {
    return flags == (WS_FORCE | WS_WAIT) && !command.empty() && is_shell(command.front());
}

platform::ProcessState ws_process_state(platform::ProcessId process) {
    return platform::process_state(process);
}

bool ws_kill_process(platform::ProcessId process) {
    // The id of a second copy stands for the command below it, which would otherwise run on.
    return waits_for_shell(platform::process_command(process))
               ? platform::terminate_process_tree(process)
               : platform::terminate_process(process);
}

}  // namespace fravel::zonetool
