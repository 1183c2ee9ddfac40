#include "platform/os/launch.hpp"

#include <fcntl.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/os/clock.hpp"
#include "platform/os/console.hpp"
#include "platform/os/file.hpp"
#include "platform/os/filesystem.hpp"
#include "platform/os/posix/calls.hpp"
#include "platform/os/posix/names.hpp"

namespace fravel::platform {
namespace {

using posix::uninterrupted;

/// The name under which the system itself finds the file. One without a directory is left to the
/// search along PATH.
std::string program_name(std::string_view name) {
    std::string host = posix::host_name(name);
    if (host.find('/') == std::string::npos || ::access(host.c_str(), F_OK) == 0) return host;
    return posix::name_in_other_case(host).value_or(host);
}

bool drop_standard_streams() {
    const int nowhere = ::open("/dev/null", O_RDWR);
    if (nowhere < 0) return false;
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(nowhere, stream);
    if (nowhere > STDERR_FILENO) ::close(nowhere);
    return true;
}

/// Returns only after a failure.
void become(std::vector<std::string> words, Console console) {
    // An ignored signal would stay ignored in the new program.
    std::signal(SIGXFSZ, SIG_DFL);
    if (console != Console::shared && ::setsid() < 0) return;
    if (console == Console::none && !drop_standard_streams()) return;

    words.front() = program_name(words.front());
    std::vector<char*> arguments(words.size() + 1);
    std::ranges::transform(words, arguments.begin(), [](std::string& word) { return word.data(); });
    ::execvp(arguments.front(), arguments.data());
}

/// The start of a file of the kernel's; empty when there is no such file.
std::string kernel_text(const std::string& name) {
    const std::optional<File> file = File::open(name, Access::read);
    if (!file) return {};
    std::string text(1 << 14, '\0');
    text.resize(file->read_at(0, std::as_writable_bytes(std::span(text))).value_or(0));
    return text;
}

/// Other numbers would address groups of processes, or none that could ever be.
bool could_be_given(ProcessId process) {
    const std::string limit = kernel_text("/proc/sys/kernel/pid_max");
    return process > 0 && (limit.empty() || process < std::strtol(limit.c_str(), nullptr, 10));
}

std::string kernel_directory(ProcessId process) {
    return "/proc/" + std::to_string(process);
}

/// What the kernel says of a process or a thread in that directory, from the letter of its state
/// on; the parent's id comes next. Empty when it has gone.
std::string status_in(const std::string& directory) {
    const std::string status = kernel_text(directory + "/stat");
    const std::size_t name_end = status.rfind(") ");
    return name_end == std::string::npos ? "" : status.substr(name_end + 2);
}

std::string status_of(ProcessId process) {
    return status_in(kernel_directory(process));
}

bool is_alive(std::string_view status) {
    return !status.empty() && status.front() != 'Z' && status.front() != 'X';
}

/// A process that has ended still takes signals until its parent has asked for its exit code. Its
/// first thread can end before the others and then looks the same, so every thread is asked.
bool is_only_remains(ProcessId process) {
    const std::string threads = kernel_directory(process) + "/task";
    const std::vector<std::string> entries = directory_entries(threads);
    if (entries.empty()) {
        const std::string status = status_of(process);
        return status.empty() ? ::kill(process, 0) != 0 : !is_alive(status);
    }
    return std::ranges::none_of(entries, [&](const std::string& thread) {
        return !thread.starts_with('.') && is_alive(status_in(threads + '/' + thread));
    });
}

/// Whether the process is gone within a moment, as after a signal that cannot be caught. One can
/// still outlast it: the first process of a namespace ignores it, and a thread that sleeps
/// uninterruptibly takes it only when it wakes.
bool ends_soon(ProcessId process) {
    constexpr auto moment = std::chrono::seconds(2);
    const auto deadline = std::chrono::steady_clock::now() + moment;
    while (process_state(process) == ProcessState::running) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        sleep_milliseconds(1);
    }
    return true;
}

/// 0 for a text that begins with no number.
ProcessId leading_id(const char* text) {
    return static_cast<ProcessId>(std::strtol(text, nullptr, 10));
}

/// Without this process, and without those that are among the parents themselves.
std::vector<ProcessId> children_of(const std::vector<ProcessId>& parents) {
    const auto is_parent = [&](ProcessId process) {
        return std::ranges::count(parents, process) > 0;
    };
    std::vector<ProcessId> children;
    for (const std::string& entry : directory_entries("/proc")) {
        const ProcessId process = leading_id(entry.c_str());
        if (process <= 0 || process == ::getpid() || is_parent(process)) continue;
        const std::string status = status_of(process);
        if (!status.empty() && is_parent(leading_id(&status[1]))) children.push_back(process);
    }
    return children;
}

/// The process and all below it, each halted before its children are looked for so that it cannot
/// start another unseen.
std::vector<ProcessId> halt_tree(ProcessId root) {
    std::vector<ProcessId> tree;
    for (std::vector<ProcessId> found = {root}; !found.empty(); found = children_of(tree)) {
        for (const ProcessId process : found) ::kill(process, SIGSTOP);
        tree.insert(tree.end(), found.begin(), found.end());
    }
    return tree;
}

std::string quoted_for_shell(std::string_view word) {
    constexpr std::string_view plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-+./:,@";
    if (!word.empty() && word.find_first_not_of(plain) == std::string_view::npos) {
        return std::string(word);
    }
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool is_script(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    return dot != std::string::npos && ::strcasecmp(file.c_str() + dot, ".bat") == 0;
}

}  // namespace

const bool exit_code_holds_process_id = false;

std::optional<ProcessId> start_process(std::span<const std::string> words,
                                       const StartOptions& options) {
    // The pipe closes in silence when the new program takes over; a byte in it tells of a failure.
    std::array<int, 2> report{};
    if (words.empty() || ::pipe2(report.data(), O_CLOEXEC) != 0) return std::nullopt;
    char failure = 0;

    console_flush();
    const pid_t child = ::fork();
    if (child == 0) {
        become({words.begin(), words.end()}, options.console);
        ::_exit(::write(report[1], &failure, 1) == 1 ? 1 : 2);
    }
    ::close(report[1]);
    const bool started =
        child > 0 && uninterrupted([&] { return ::read(report[0], &failure, 1); }) == 0;
    ::close(report[0]);

    if (started) return child;
    if (child > 0) static_cast<void>(wait_for_process(child));
    return std::nullopt;
}

std::optional<int> wait_for_process(ProcessId process) {
    constexpr int first_signal_code = 128;
    int status = 0;
    if (process <= 0 || uninterrupted([&] { return ::waitpid(process, &status, 0); }) < 0) {
        return std::nullopt;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : first_signal_code + WTERMSIG(status);
}

ProcessState process_state(ProcessId process) {
    if (!could_be_given(process)) return ProcessState::inaccessible;
    if (::kill(process, 0) != 0) {
        return errno == ESRCH ? ProcessState::ended : ProcessState::inaccessible;
    }
    return is_only_remains(process) ? ProcessState::ended : ProcessState::running;
}

bool terminate_process(ProcessId process) {
    if (process_state(process) != ProcessState::running) return false;
    return ::kill(process, SIGKILL) == 0 && ends_soon(process);
}

bool terminate_process_tree(ProcessId process) {
    if (process == ::getpid() || process_state(process) != ProcessState::running) return false;

    // From the leaves up: the end of a parent could wake its halted children.
    const std::vector<ProcessId> tree = halt_tree(process);
    bool all_ended = true;
    std::for_each(tree.rbegin(), tree.rend(), [&](ProcessId member) {
        all_ended &= terminate_process(member) || process_state(member) == ProcessState::ended;
    });
    return all_ended;
}

std::vector<std::string> process_command(ProcessId process) {
    const std::string text = kernel_text("/proc/" + std::to_string(process) + "/cmdline");
    std::vector<std::string> words;
    for (std::size_t start = 0; start < text.size(); start += words.back().size() + 1) {
        words.emplace_back(&text[start]);
    }
    return words;
}

std::span<const std::string_view> program_suffixes() {
    static constexpr std::array<std::string_view, 2> suffixes = {".exe", ""};
    return suffixes;
}

CommandShell command_shell() {
    return {.file_name = "sh", .command_option = "-c"};
}

std::string shell_command(std::string_view head, std::span<const std::string> arguments) {
    std::string command(head);
    for (const std::string& argument : arguments) command += ' ' + quoted_for_shell(argument);
    return command;
}

std::string shell_call(std::string_view shell, std::string_view file) {
    const std::string name = program_name(file);
    // Handed to a shell by name, a script needs no run bit.
    const std::string reader = is_script(name) ? quoted_for_shell(program_name(shell)) + ' ' : "";
    return reader + quoted_for_shell(name);
}

}  // namespace fravel::platform
