#pragma once

#include "programs/zonetool/invocation.hpp"

namespace fravel::zonetool {

/// exec: starts a command. Gives the process id where an exit code can hold one, else 0; every
/// failure is fatal.
[[nodiscard]] int frvexec(const Invocation& call);

}  // namespace fravel::zonetool
