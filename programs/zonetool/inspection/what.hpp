#pragma once

#include "programs/zonetool/invocation.hpp"

namespace fravel::zonetool {

/// what: describes the header of a binary record file.
[[nodiscard]] int frvwhat(const Invocation& call);

}  // namespace fravel::zonetool
