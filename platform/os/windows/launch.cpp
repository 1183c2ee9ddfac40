#include "platform/os/launch.hpp"

// The other two need the types of the first.
// clang-format off
#include <windows.h>
#include <tlhelp32.h>
#include <winternl.h>
// clang-format on

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "platform/os/console.hpp"
#include "platform/os/windows/command_line.hpp"
#include "platform/os/windows/names.hpp"
#include "platform/os/windows/process_tree.hpp"

namespace fravel::platform {
namespace {

using windows::utf8;
using windows::wide;

/// Owns a handle of the system's, and closes it.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (handle_ != nullptr) ::CloseHandle(handle_);
    }

    [[nodiscard]] HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HANDLE handle_ = nullptr;
};

Handle open_process(ProcessId process, DWORD access) {
    return Handle(::OpenProcess(access, FALSE, static_cast<DWORD>(process)));
}

/// The system gives the id of a process to no other while a handle to it is open, ended or not.
/// Each process that this one starts is therefore held until it has been waited for, so that the
/// wait cannot fall on a stranger that took over the id.
std::map<ProcessId, Handle>& started_processes() {
    static std::map<ProcessId, Handle> processes;
    return processes;
}

bool has_ended(const Handle& process, DWORD milliseconds = 0) {
    return ::WaitForSingleObject(process.get(), milliseconds) == WAIT_OBJECT_0;
}

std::string_view file_part(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\:");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

bool ends_with_ignoring_case(std::string_view name, std::string_view ending) {
    return name.size() >= ending.size() &&
           equal_ignoring_case(name.substr(name.size() - ending.size()), ending);
}

bool is_script(std::string_view file) {
    return ends_with_ignoring_case(file, ".bat") || ends_with_ignoring_case(file, ".cmd");
}

bool is_command_shell(std::string_view program) {
    const std::string_view name = file_part(program);
    return equal_ignoring_case(name, "cmd.exe") || equal_ignoring_case(name, "cmd");
}

/// The word as the C runtime of its receiver reads it back from a command line: backslashes are
/// plain characters except before a quote, where each is doubled, and so is each before the quote
/// that closes the word.
std::string quoted_word(std::string_view word) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    return quoted.append(2 * backslashes, '\\') + '"';
}

std::string word_on_command_line(std::string_view word) {
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string_view::npos) {
        return std::string(word);
    }
    return quoted_word(word);
}

/// A caret before each character that the shell would act on, quotes included, so that it never
/// reads a part of the text as quoted, where it would still expand "%" and take a quote inside the
/// word for the end. A "%" thus always follows a caret, and no variable has a name that ends in
/// one.
std::string escaped_for_shell(std::string_view text) {
    constexpr std::string_view special = "()%!^\"<>&|";
    std::string escaped;
    for (const char c : text) {
        if (special.find(c) != std::string_view::npos) escaped += '^';
        escaped += c;
    }
    return escaped;
}

std::string system_shell() {
    std::array<wchar_t, MAX_PATH> directory{};
    const UINT length = ::GetSystemDirectoryW(directory.data(), directory.size());
    if (length == 0 || length >= directory.size()) return "cmd.exe";
    return utf8({directory.data(), length}) + "\\cmd.exe";
}

std::string joined(std::span<const std::string> words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

/// With "/D" the command shell runs none of the commands that the registry may give it to run at
/// every start, which could print or change its directory.
std::string shell_head(std::string_view shell) {
    return word_on_command_line(shell) + " /D";
}

/// The command shell reads the text after "/C" as a command of its own, not as words: with "/S"
/// it takes off exactly the first and the last quote, and with "/V:OFF" a "!" is a plain
/// character, as `shell_command` expects.
std::string shell_command_line(std::string_view shell, std::span<const std::string> command) {
    return shell_head(shell) + " /S /V:OFF /C \"" + joined(command) + '"';
}

/// Given a script, the system would itself hand it to the command shell, with its arguments as
/// they stand and so open to the shell: it is handed over here with them quoted for it.
std::string command_line(std::span<const std::string> words) {
    const std::string program = utf8(windows::host_name(words.front()));
    if (words.size() >= 3 && is_command_shell(program) && equal_ignoring_case(words[1], "/C")) {
        return shell_command_line(program, words.subspan(2));
    }
    if (is_script(program)) {
        const std::string command = shell_command(shell_call("", program), words.subspan(1));
        return shell_command_line(system_shell(), std::span(&command, 1));
    }
    std::string line =
        is_command_shell(program) ? shell_head(program) : word_on_command_line(program);
    for (const std::string& word : words.subspan(1)) line += ' ' + word_on_command_line(word);
    return line;
}

DWORD creation_flags(Console console) {
    switch (console) {
        case Console::none: return DETACHED_PROCESS;
        case Console::own:
        case Console::iconified: return CREATE_NEW_CONSOLE;
        default: return 0;
    }
}

/// Keeps the standard handles of this process out of the processes created while it lives, and
/// lets them be inherited again afterwards. Every other handle that may be inherited still is.
class WithheldStandardHandles {
public:
    WithheldStandardHandles() {
        for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
            const HANDLE handle = ::GetStdHandle(which);
            DWORD flags = 0;
            if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
                std::ranges::find(withheld_, handle) != withheld_.end() ||
                ::GetHandleInformation(handle, &flags) == 0 || (flags & HANDLE_FLAG_INHERIT) == 0) {
                continue;
            }
            if (::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0) != 0) {
                withheld_.push_back(handle);
            }
        }
    }
    WithheldStandardHandles(const WithheldStandardHandles&) = delete;
    WithheldStandardHandles& operator=(const WithheldStandardHandles&) = delete;
    ~WithheldStandardHandles() {
        for (const HANDLE handle : withheld_) {
            ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        }
    }

private:
    std::vector<HANDLE> withheld_;
};

/// The null device, for a process that is to have no standard streams but must be able to write to
/// them, as on other hosts.
Handle nowhere() {
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                    .lpSecurityDescriptor = nullptr,
                                    .bInheritHandle = TRUE};
    return Handle(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}

/// A process without a console gets no standard streams of this one's: whoever reads this one's
/// output to its end would otherwise wait for that process too.
bool withholds_standard_streams(const StartOptions& options) {
    return options.console == Console::none && !options.hands_standard_streams;
}

STARTUPINFOW startup_information(const StartOptions& options, std::wstring& title,
                                 const Handle& streams) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (options.console == Console::own || options.console == Console::iconified) {
        title = wide(options.title);
        if (!title.empty()) startup.lpTitle = title.data();
    }
    if (options.console == Console::iconified) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWMINNOACTIVE;
    }
    if (options.hands_standard_streams) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    } else if (withholds_standard_streams(options)) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = streams.get();
        startup.hStdOutput = streams.get();
        startup.hStdError = streams.get();
    }
    return startup;
}

windows::CreationTime creation_time(const Handle& process) {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!process || !::GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) {
        return std::nullopt;
    }
    return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

struct Member {
    windows::ProcessStart start;
    Handle handle;
};

/// Every process that runs now, as the system lists it.
std::vector<PROCESSENTRY32W> running_processes() {
    const Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    std::vector<PROCESSENTRY32W> processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    if (!snapshot || !::Process32FirstW(snapshot.get(), &entry)) return processes;
    do {
        processes.push_back(entry);
    } while (::Process32NextW(snapshot.get(), &entry));
    return processes;
}

/// Only a process that names a member as its parent is asked when it was created.
std::vector<ProcessId> children_of(const std::vector<Member>& tree) {
    std::vector<windows::ProcessStart> parents(tree.size());
    std::ranges::transform(tree, parents.begin(), &Member::start);
    std::vector<windows::ListedProcess> listed;
    for (const PROCESSENTRY32W& entry : running_processes()) {
        windows::ListedProcess process{
            .start = {.process = static_cast<ProcessId>(entry.th32ProcessID)},
            .parent = static_cast<ProcessId>(entry.th32ParentProcessID)};
        if (std::ranges::find(parents, process.parent, &windows::ProcessStart::process) !=
            parents.end()) {
            process.start.created = creation_time(
                open_process(process.start.process, PROCESS_QUERY_LIMITED_INFORMATION));
        }
        listed.push_back(process);
    }
    return windows::children_among(listed, parents,
                                   static_cast<ProcessId>(::GetCurrentProcessId()));
}

/// Ends the process, and holds it so that its id is not given to another meanwhile.
Member end_held(ProcessId process) {
    constexpr DWORD access = PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION;
    Member member{.start = {.process = process}, .handle = open_process(process, access)};
    if (!member.handle) return member;
    member.start.created = creation_time(member.handle);
    ::TerminateProcess(member.handle.get(), 0);
    return member;
}

/// The end of a process takes a moment, and whoever asks next should find it ended.
constexpr DWORD longest_end_milliseconds = 2000;

/// A value that another process holds at the address.
template <class Value>
std::optional<Value> read_from(const Handle& process, const void* address) {
    Value value{};
    if (!::ReadProcessMemory(process.get(), address, &value, sizeof(Value), nullptr)) {
        return std::nullopt;
    }
    return value;
}

/// Where the system keeps what it knows of the process in the process's own memory.
PPEB environment_block(const Handle& process) {
    using Query = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const HMODULE system = ::GetModuleHandleW(L"ntdll.dll");
    const FARPROC found =
        system == nullptr ? nullptr : ::GetProcAddress(system, "NtQueryInformationProcess");
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void (*)()>(found));
    PROCESS_BASIC_INFORMATION basic{};
    if (query == nullptr ||
        query(process.get(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) {
        return nullptr;
    }
    return basic.PebBaseAddress;
}

/// The command line that the process was started with. The system keeps it in the process's own
/// memory, which only those with the right to read that memory can see.
std::optional<std::wstring> command_line_of(ProcessId process) {
    const Handle opened = open_process(process, PROCESS_QUERY_INFORMATION | PROCESS_VM_READ);
    const PPEB block = opened ? environment_block(opened) : nullptr;
    if (block == nullptr) return std::nullopt;

    // The address of the parameters, a pointer of the other process's, is a number here.
    const std::optional<std::uintptr_t> address =
        read_from<std::uintptr_t>(opened, &block->ProcessParameters);
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto parameters = reinterpret_cast<PRTL_USER_PROCESS_PARAMETERS>(address.value_or(0));
    const std::optional<UNICODE_STRING> line =
        parameters != nullptr ? read_from<UNICODE_STRING>(opened, &parameters->CommandLine)
                              : std::nullopt;
    if (!line) return std::nullopt;
    std::wstring text(line->Length / sizeof(wchar_t), L'\0');
    if (!::ReadProcessMemory(opened.get(), line->Buffer, text.data(), text.size() * sizeof(wchar_t),
                             nullptr)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::vector<ProcessId> windows::children_among(std::span<const ListedProcess> listed,
                                               std::span<const ProcessStart> parents,
                                               ProcessId self) {
    const auto start_of = [&](ProcessId process) {
        return std::ranges::find(parents, process, &ProcessStart::process);
    };
    std::vector<ProcessId> children;
    for (const ListedProcess& entry : listed) {
        const auto parent = start_of(entry.parent);
        if (parent == parents.end() || entry.start.process == self ||
            start_of(entry.start.process) != parents.end()) {
            continue;
        }
        if (parent->created && entry.start.created && *entry.start.created >= *parent->created) {
            children.push_back(entry.start.process);
        }
    }
    return children;
}

const bool exit_code_holds_process_id = true;

std::optional<ProcessId> start_process(std::span<const std::string> words,
                                       const StartOptions& options) {
    if (words.empty()) return std::nullopt;
    std::wstring line = wide(command_line(words));
    std::wstring title;
    const Handle streams = withholds_standard_streams(options) ? nowhere() : Handle();
    STARTUPINFOW startup = startup_information(options, title, streams);
    PROCESS_INFORMATION created{};

    console_flush();
    {
        std::optional<WithheldStandardHandles> withheld;
        if (withholds_standard_streams(options)) withheld.emplace();
        if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                              creation_flags(options.console), nullptr, nullptr, &startup,
                              &created)) {
            return std::nullopt;
        }
    }
    ::CloseHandle(created.hThread);
    const auto process = static_cast<ProcessId>(created.dwProcessId);
    started_processes().insert_or_assign(process, Handle(created.hProcess));
    return process;
}

std::optional<int> wait_for_process(ProcessId process) {
    const auto held = started_processes().find(process);
    if (held == started_processes().end()) return std::nullopt;
    const Handle waited = std::move(held->second);
    started_processes().erase(held);

    DWORD exit_code = 0;
    if (::WaitForSingleObject(waited.get(), INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(waited.get(), &exit_code)) {
        return std::nullopt;
    }
    return static_cast<int>(exit_code);
}

ProcessState process_state(ProcessId process) {
    const Handle opened = open_process(process, SYNCHRONIZE);
    if (!opened) return ProcessState::inaccessible;
    switch (::WaitForSingleObject(opened.get(), 0)) {
        case WAIT_OBJECT_0: return ProcessState::ended;
        case WAIT_TIMEOUT: return ProcessState::running;
        default: return ProcessState::inaccessible;
    }
}

bool terminate_process(ProcessId process) {
    const Handle opened = open_process(process, PROCESS_TERMINATE | SYNCHRONIZE);
    if (!opened || has_ended(opened) || !::TerminateProcess(opened.get(), 0)) return false;
    return has_ended(opened, longest_end_milliseconds);
}

bool terminate_process_tree(ProcessId process) {
    if (process_state(process) != ProcessState::running ||
        process == static_cast<ProcessId>(::GetCurrentProcessId())) {
        return false;
    }

    // What the root holds in a job lies below it whoever between them has ended. The job's name
    // goes with the root, so it is opened first. Wine tells whether a process is in a job only to
    // a handle with the full right to query it.
    const Handle root = open_process(process, PROCESS_QUERY_INFORMATION);
    const Handle job(windows::open_descendants_job(
        root.get(), {.process = process, .created = creation_time(root)}));
    const auto self = static_cast<ProcessId>(::GetCurrentProcessId());
    std::vector<Member> tree;
    tree.push_back(end_held(process));
    const auto is_new = [&](ProcessId member) {
        return member != self && std::ranges::find(tree, member, [](const Member& held) {
                                     return held.start.process;
                                 }) == tree.end();
    };
    // A member may start another until it has ended itself.
    for (bool more = static_cast<bool>(job); more;) {
        more = false;
        for (const ProcessId member : windows::job_members(job.get())) {
            if (is_new(member)) {
                tree.push_back(end_held(member));
                more = true;
            }
        }
    }

    // From the root down: a process that has ended starts no other, and the children that it has
    // started still name it as their parent.
    for (std::vector<ProcessId> found = children_of(tree); !found.empty();
         found = children_of(tree)) {
        for (const ProcessId member : found) tree.push_back(end_held(member));
    }
    return std::ranges::all_of(tree, [](const Member& member) {
        return member.handle && has_ended(member.handle, longest_end_milliseconds);
    });
}

std::vector<std::string> process_command(ProcessId process) {
    if (const std::optional<std::wstring> line = command_line_of(process))
        return windows::words_of(*line);

    // To any other, the system tells only the process's program.
    const Handle opened = open_process(process, PROCESS_QUERY_LIMITED_INFORMATION);
    std::array<wchar_t, 32768> program{};
    auto length = static_cast<DWORD>(program.size());
    if (!opened || !::QueryFullProcessImageNameW(opened.get(), 0, program.data(), &length)) {
        return {};
    }
    return {utf8({program.data(), length})};
}

std::span<const std::string_view> program_suffixes() {
    static constexpr std::array<std::string_view, 1> suffixes = {".exe"};
    return suffixes;
}

/// The shell expands a "%" pair that holds the name of a variable, in quotes too, and where it
/// differs from that of Windows, also after a caret.
CommandShell command_shell() {
    static constexpr std::array<std::string_view, 2> programs = {".exe", ".com"};
    return {.file_name = "cmd.exe", .command_option = "/C", .started_without_it = programs};
}

std::string shell_command(std::string_view head, std::span<const std::string> arguments) {
    std::string command(head);
    for (const std::string& argument : arguments) {
        command += ' ' + escaped_for_shell(quoted_word(argument));
    }
    return command;
}

/// Quoted, the shell reads the path as one name and acts on none of its characters but "%", which
/// it would expand only where two enclose the name of a variable; a file name holds no quote.
std::string shell_call(std::string_view /*shell*/, std::string_view file) {
    return '"' + utf8(windows::host_name(file)) + '"';
}

}  // namespace fravel::platform
