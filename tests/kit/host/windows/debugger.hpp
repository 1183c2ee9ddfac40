// A program run under the system's debugger, which sees each call by which it writes, creates,
// renames or removes a file: a disk that fills up, and a program killed at a given change, played
// on a host that has no limit on the size of a file and no way to stop a process at each call.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fravel::kit::windows {

/// What follows a change to a file.
enum class Next {
    go_on,
    kill,       ///< The program ends at once, as the change has returned.
    fill_disk,  ///< Every further write to a file fails.
};

/// The exit code of a program killed at a change, that of one ended from its console.
inline constexpr DWORD killed_exit_code = 0xC000013A;

struct Watch {
    /// Bytes in any one file that the program opens: a write past it is cut there, as a full disk
    /// does, and one that starts there fails. Files that it was given open, such as its standard
    /// output, have no limit.
    std::optional<std::int64_t> file_size_limit;
    /// Whether the limit and the count wait until the program says that its own work begins, by
    /// `announce_the_body`; files that it opened before then have no limit.
    bool from_the_body = false;
    /// Where changes are counted: the directories whose files are created, written, renamed or
    /// removed. None: everywhere.
    std::vector<std::string> directories;
    /// Told of each change as it has returned, counted from 1.
    std::function<Next(int change)> after_change = [](int /*change*/) { return Next::go_on; };
};

struct StandardHandles {
    HANDLE input;
    HANDLE output;
    HANDLE error;
};

struct Ending {
    DWORD exit_code = 0;
    int changes = 0;  ///< Counted before it ended.
    bool timed_out = false;
};

/// Starts the words as a process, suspended, with the standard handles inherited and each word
/// given whole. Under Wine a process sometimes fails to start while many others do: it has not run
/// then, and is started again after a pause that grows.
[[nodiscard]] PROCESS_INFORMATION start_suspended(const std::vector<std::string>& words,
                                                  StandardHandles handles, DWORD flags = 0);

/// Runs the words as a process to its end, under the watch, with the process and those that it
/// starts ended after `time_limit` seconds.
[[nodiscard]] Ending run_watched(const std::vector<std::string>& words, StandardHandles handles,
                                 const Watch& watch, int time_limit);

/// Tells a watch that waits for it that the program's own work begins here.
void announce_the_body();

}  // namespace fravel::kit::windows
