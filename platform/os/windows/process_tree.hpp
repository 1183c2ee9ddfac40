// The processes that run below others, as the system's list of processes tells them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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

}  // namespace fravel::platform::windows
