// A process that a test starts on Windows. It and what it starts belong to a job of their own, by
// which the test ends them all when it gives up on the process: at a deadline, or when the test
// fails while the process runs.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace fravel::kit::windows {

/// The exit code of a program ended by the test, that of one ended from its console.
inline constexpr DWORD killed_exit_code = 0xC000013A;

struct StandardHandles {
    HANDLE input;
    HANDLE output;
    HANDLE error;
};

using Deadline = std::chrono::steady_clock::time_point;

/// The time that a process which has been ended may take to be gone.
inline constexpr std::chrono::seconds ending_time{30};

[[nodiscard]] Deadline deadline_in(std::chrono::steady_clock::duration duration);

/// Milliseconds from now until the deadline, 0 once it has passed.
[[nodiscard]] DWORD milliseconds_until(Deadline deadline);

class Child {
public:
    /// Starts the words as a process, suspended, with each word given whole and the standard
    /// handles inherited; without handles it has those of this process. Under Wine a start
    /// sometimes fails: it is tried again after a pause that grows, once whatever the failed start
    /// may have left of the process has been ended.
    Child(const std::vector<std::string>& words, std::optional<StandardHandles> handles,
          DWORD flags = 0);
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    /// Ends the process and all that it has started, if the process still runs.
    ~Child();

    void resume() const;
    /// Whether it has ended by the deadline.
    [[nodiscard]] bool wait_until(Deadline deadline) const;
    /// Ends it and all that it has started, and waits until it has ended; throws, naming it, when
    /// it has not within `ending_time`.
    void end() const;
    [[nodiscard]] bool has_ended() const;
    [[nodiscard]] DWORD exit_code() const;

    [[nodiscard]] HANDLE process() const { return process_.hProcess; }
    [[nodiscard]] DWORD id() const { return process_.dwProcessId; }
    /// The program, as the first word names it.
    [[nodiscard]] const std::string& program() const { return program_; }

private:
    std::string program_;
    PROCESS_INFORMATION process_{};
    HANDLE job_ = nullptr;
};

}  // namespace fravel::kit::windows
