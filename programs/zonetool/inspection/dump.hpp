#pragma once

#include "programs/zonetool/invocation.hpp"

namespace fravel::zonetool {

/// dump: prints the records of a binary record file, or a range of them, field by field.
[[nodiscard]] int frvdump(const Invocation& call);

}  // namespace fravel::zonetool
