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

#include "tests/kit/host/windows/child.hpp"

namespace fravel::kit::windows {

/// What follows a change to a file.
enum class Next {
    go_on,
    kill,       ///< The program ends at once, as the change has returned.
    fill_disk,  ///< Every further write to a file fails.
};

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

struct Ending {
    DWORD exit_code = 0;
    int changes = 0;  ///< Counted before it ended.
};

/// Runs the words as a process to its end, under the watch. After `time_limit` seconds it is
/// ended with all that it has started, and this throws, naming it.
[[nodiscard]] Ending run_watched(const std::vector<std::string>& words, StandardHandles handles,
                                 const Watch& watch, int time_limit);

/// Tells a watch that waits for it that the program's own work begins here.
void announce_the_body();

}  // namespace fravel::kit::windows
