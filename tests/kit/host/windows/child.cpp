/*
 * Starts a process suspended, puts it in a job object and only then leaves it to the caller to
 * resume, so that what it starts falls into the same job. A start that fails is tried again, after
 * any process it left behind has been found by comparing the children of this process before and
 * after, and ended. Waits take a point in time as their deadline, turned into milliseconds just
 * before each system call. Ending goes through the job first and then the process itself.
 */
#include "tests/kit/host/windows/child.hpp"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/os/windows/names.hpp"

namespace fravel::kit::windows {
namespace {

using platform::windows::wide;

// Quotes a word so that the usual Windows parsing of a command line gives it back unchanged.
// Backslashes are counted rather than copied, since their number in the output depends on what
// follows them: before a quote n become 2n + 1, elsewhere they stay n.
std::wstring quoted(const std::string& word) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : wide(word)) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    return quoted.append(2 * backslashes, L'\\') + L'"';
}

/// The processes that this one has started and that still run.
std::vector<DWORD> children() {
    std::vector<DWORD> found;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // Without a snapshot the list is empty, just as when there are no children.
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more != 0;
         more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID == ::GetCurrentProcessId()) {
            found.push_back(entry.th32ProcessID);
        }
    }
    ::CloseHandle(snapshot);
    return found;
}

/// A start that the system reports as failed may have made the process all the same, and under a
/// debugger have tied it to this one: what is left of it ends before the start is tried again, or
/// it would run beside the next one.
void end_what_a_failed_start_left(const std::vector<DWORD>& children_before,
                                  const std::string& program) {
    for (const DWORD child : children()) {
        // A child that ran before the attempt is not of its making and must be spared.
        if (std::ranges::find(children_before, child) != children_before.end()) continue;
        const HANDLE left = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, child);
        if (left == nullptr) continue;
        ::DebugActiveProcessStop(child);
        ::TerminateProcess(left, killed_exit_code);
        // Termination only begins the end of a process, hence the wait.
        const bool ended = ::WaitForSingleObject(
                               left, milliseconds_until(deadline_in(ending_time))) == WAIT_OBJECT_0;
        ::CloseHandle(left);
        if (!ended) {
            throw std::runtime_error("a failed start of " + program + " left process " +
                                     std::to_string(child) + ", which does not end");
        }
        std::fprintf(stderr, "ended process %lu, which the failed start had left\n", child);
    }
}

}  // namespace

Deadline deadline_in(std::chrono::steady_clock::duration duration) {
    return std::chrono::steady_clock::now() + duration;
}

DWORD milliseconds_until(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A deadline that has passed gives 0, and a distant one stays below INFINITE, which would wait
    // without end.
    return static_cast<DWORD>(std::clamp<std::int64_t>(left.count(), 0, INFINITE - 1));
}

Child::Child(const std::vector<std::string>& words, std::optional<StandardHandles> handles,
             DWORD flags)
    : program_(words.front()) {
    std::wstring command;
    for (const std::string& word : words) command += (command.empty() ? L"" : L" ") + quoted(word);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    if (handles) {
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = handles->input;
        start.hStdOutput = handles->output;
        start.hStdError = handles->error;
    }

    // Written out first, what this process has buffered comes before the output of the child.
    std::fflush(nullptr);
    constexpr int most_starts = 6;
    DWORD why = 0;
    for (int attempt = 1; attempt <= most_starts; ++attempt) {
        // The pauses are 250, 500, 750, 1000 and 1250 ms, at most 3.75 s together.
        if (attempt > 1) ::Sleep(250 * (attempt - 1));
        const std::vector<DWORD> children_before = children();
        // The system may write into the command line, so it gets the string's own buffer.
        if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                             flags | CREATE_SUSPENDED, nullptr, nullptr, &start, &process_) != 0) {
            break;
        }
        // Read at once, before another call can replace it.
        why = ::GetLastError();
        std::fprintf(stderr, "could not start %s (system error %lu), attempt %d of %d\n",
                     program_.c_str(), why, attempt, most_starts);
        end_what_a_failed_start_left(children_before, program_);
    }
    // Still null from its initializer when no attempt has succeeded.
    if (process_.hProcess == nullptr) {
        throw std::runtime_error("cannot start " + program_ + " (system error " +
                                 std::to_string(why) + ")");
    }
    // Suspended, it has started nothing yet that the job would miss.
    job_ = ::CreateJobObjectW(nullptr, nullptr);
    if (job_ == nullptr || ::AssignProcessToJobObject(job_, process_.hProcess) == 0) {
        const DWORD failure = ::GetLastError();
        ::TerminateProcess(process_.hProcess, killed_exit_code);
        // The destructor does not run for a constructor that throws, so the handles are closed
        // here.
        for (const HANDLE handle : {process_.hProcess, process_.hThread, job_}) {
            if (handle != nullptr) ::CloseHandle(handle);
        }
        throw std::runtime_error("cannot hold " + program_ + " in a job (system error " +
                                 std::to_string(failure) + ")");
    }
}

Child::~Child() {
    if (!has_ended()) {
        ::DebugActiveProcessStop(process_.dwProcessId);
        ::TerminateJobObject(job_, killed_exit_code);
        ::TerminateProcess(process_.hProcess, killed_exit_code);
        ::WaitForSingleObject(process_.hProcess, milliseconds_until(deadline_in(ending_time)));
    }
    // What a program that has ended left running, as a detached program, runs on.
    if (job_ != nullptr) ::CloseHandle(job_);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
}

void Child::resume() const {
    ::ResumeThread(process_.hThread);
}

bool Child::wait_until(Deadline deadline) const {
    return ::WaitForSingleObject(process_.hProcess, milliseconds_until(deadline)) == WAIT_OBJECT_0;
}

void Child::end() const {
    ::TerminateJobObject(job_, killed_exit_code);
    ::TerminateProcess(process_.hProcess, killed_exit_code);
    if (!wait_until(deadline_in(ending_time))) {
        throw std::runtime_error(program_ + " has not ended within " +
                                 std::to_string(ending_time.count()) + " s of being ended");
    }
}

bool Child::has_ended() const {
    // A timeout of 0 asks without waiting.
    return ::WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0;
}

// While the process runs this is STILL_ACTIVE (259), so the code counts only once it has ended.
DWORD Child::exit_code() const {
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

}  // namespace fravel::kit::windows
