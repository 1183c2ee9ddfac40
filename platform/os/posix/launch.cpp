#include "platform/os/launch.hpp"

#include <fcntl.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/os/clock.hpp"
#include "platform/os/console.hpp"
#include "platform/os/file.hpp"
#include "platform/os/posix/names.hpp"

namespace fravel::platform {
namespace {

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

template <class Call>
auto uninterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

/// The start of a file of the kernel's; empty when there is no such file.
std::string kernel_text(const std::string& name) {
    const std::optional<File> file = File::open(name, Access::read);
    if (!file) return {};
    std::string text(128, '\0');
    text.resize(file->read_at(0, std::as_writable_bytes(std::span(text))).value_or(0));
    return text;
}

/// Other numbers would address groups of processes, or none that could ever be.
bool could_be_given(ProcessId process) {
    const std::string limit = kernel_text("/proc/sys/kernel/pid_max");
    return process > 0 && (limit.empty() || process < std::strtol(limit.c_str(), nullptr, 10));
}

/// A process that has ended still takes signals until its parent has asked for its exit code.
bool is_only_remains(ProcessId process) {
    const std::string status = kernel_text("/proc/" + std::to_string(process) + "/stat");
    const std::size_t name_end = status.rfind(')');
    if (name_end == std::string::npos) return ::kill(process, 0) != 0;
    const std::string_view state = std::string_view(status).substr(name_end, 3);
    return state == ") Z" || state == ") X";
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
    const auto runs = [process] { return process_state(process) == ProcessState::running; };
    if (!runs() || ::kill(process, SIGKILL) != 0) return false;

    // The signal takes a moment, and whoever asks next should find the process ended.
    constexpr int most_milliseconds = 2000;
    for (int waited = 0; waited < most_milliseconds && runs(); ++waited) sleep_milliseconds(1);
    return true;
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
