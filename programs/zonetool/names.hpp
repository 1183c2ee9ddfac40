// The sub-commands that show what a name stands for.
#pragma once

#include "programs/zonetool/invocation.hpp"

namespace fravel::zonetool {

/// env: lists the variables of the process and of the configuration that match a pattern.
[[nodiscard]] int frvenv(const Invocation& call);

/// echo: prints a text with its variables and path lists expanded.
[[nodiscard]] int frvecho(const Invocation& call);

/// which: prints the file that a name resolves to.
[[nodiscard]] int frvwhich(const Invocation& call);

/// dir: lists the names that match a selector.
[[nodiscard]] int frvdir(const Invocation& call);

}  // namespace fravel::zonetool
