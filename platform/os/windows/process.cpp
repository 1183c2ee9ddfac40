#include "platform/os/process.hpp"

#include <windows.h>

#include "platform/os/windows/command_line.hpp"
#include "platform/os/windows/names.hpp"
#include "platform/os/windows/process_tree.hpp"

namespace fravel::platform {

std::uint32_t process_id() {
    return ::GetCurrentProcessId();
}

std::optional<std::string> environment_variable(std::string_view name) {
    if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::wstring wide_name = windows::wide(name);
    std::wstring value(64, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                                       static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        // Too short a buffer gives the length that it needs, its ending zero included.
        if (length < value.size()) {
            value.resize(length);
            return windows::utf8(value);
        }
        value.resize(length);
    }
}

std::vector<std::string> environment_entries() {
    std::vector<std::string> entries;
    wchar_t* const block = ::GetEnvironmentStringsW();
    if (block == nullptr) return entries;
    for (const wchar_t* entry = block; *entry != L'\0';) {
        const std::wstring_view text(entry);
        // The system keeps the current directory of each drive under names such as "=C:", which
        // are not variables.
        if (!text.starts_with(L'=')) entries.push_back(windows::utf8(text));
        entry += text.size() + 1;
    }
    ::FreeEnvironmentStringsW(block);
    return entries;
}

// The C runtime gives `main` the words in the code page of the system, which has no room for most
// letters; the system keeps the command line whole in UTF-16.
std::vector<std::string> command_line_words(int argc, char** argv) {
    const wchar_t* const line = ::GetCommandLineW();
    std::vector<std::string> words =
        line != nullptr ? windows::words_of(line) : std::vector<std::string>();
    return words.empty() ? std::vector<std::string>(argv, argv + argc) : words;
}

std::int64_t available_memory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (::GlobalMemoryStatusEx(&status) == 0) return 0;
    return static_cast<std::int64_t>(status.ullAvailPhys);
}

// The system's heap keeps what is freed for the next allocation by itself.
void keep_freed_memory() {}

// Every process that a member of a job starts is a member too, whoever of them has ended. The job
// lets a member leave it only when asked to, and its handle stays open while this process lives,
// which keeps its name.
void hold_descendants() {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user) == 0) return;
    const windows::ProcessStart start{
        .process = static_cast<ProcessId>(::GetCurrentProcessId()),
        .created = (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime};
    const HANDLE job = ::CreateJobObjectW(nullptr, windows::descendants_job_name(start).c_str());
    if (job == nullptr) return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_BREAKAWAY_OK;
    if (::GetLastError() == ERROR_ALREADY_EXISTS ||
        ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ==
            0 ||
        ::AssignProcessToJobObject(job, ::GetCurrentProcess()) == 0) {
        ::CloseHandle(job);
    }
}

// A write beyond a limit of the system fails with an error here, and never ends the process.
void survive_failed_writes() {}

}  // namespace fravel::platform
