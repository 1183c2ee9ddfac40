// The sub-commands that take back the process id which exec has printed.
#pragma once

#include <optional>
#include <string_view>

#include "platform/os/launch.hpp"
#include "programs/zonetool/invocation.hpp"

namespace fravel::zonetool {

/// stat: tells whether a process runs (1), has ended (0) or cannot be reached (-1).
[[nodiscard]] int frvstatus(const Invocation& call);

/// kill: ends a process.
[[nodiscard]] int frvkill(const Invocation& call);

/// A hexadecimal number from 1 to 7FFFFFFF: any other could address a whole group of processes.
[[nodiscard]] std::optional<platform::ProcessId> parse_process_id(std::string_view word);

}  // namespace fravel::zonetool
