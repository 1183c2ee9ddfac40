// The processes that run below others, as the system's list of processes tells them, and the job
// in which a process can hold all that it starts.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/os/launch.hpp"

namespace fravel::platform::windows {

/// When a process was created, in the system's ticks; none when it cannot be asked.
using CreationTime = std::optional<std::uint64_t>;

struct ProcessStart {
    ProcessId process = 0;
    CreationTime created;
};

/// A process as the system lists it.
struct ListedProcess {
    ProcessStart start;
    ProcessId parent = 0;  ///< As the system keeps it, also after the parent has ended.
};

/// The listed processes that one of the parents has started, but neither the parents themselves
/// nor `self`. The system keeps the id of a parent after the parent has ended, when a stranger may
/// have got it: a process counts only when it was created after a parent whose start is known.
[[nodiscard]] std::vector<ProcessId> children_among(std::span<const ListedProcess> listed,
                                                    std::span<const ProcessStart> parents,
                                                    ProcessId self);

/// The name of the job in which the process that started so holds all that it starts. The time
/// keeps apart two processes that had the same id in turn.
[[nodiscard]] std::wstring descendants_job_name(ProcessStart start);

/// The job in which the running process holds all that it starts, opened for ending its members;
/// null when it holds none. Its name is gone once the process has ended.
[[nodiscard]] HANDLE open_descendants_job(HANDLE process, ProcessStart start);

/// The processes in the job now.
[[nodiscard]] std::vector<ProcessId> job_members(HANDLE job);

}  // namespace fravel::platform::windows
