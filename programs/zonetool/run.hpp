#pragma once

#include "programs/zonetool/invocation.hpp"

namespace fravel::zonetool {

/// Runs the sub-command that the second word of the command line names; gives the exit code.
[[nodiscard]] int zonetool_main(const Words& command_line);

}  // namespace fravel::zonetool
