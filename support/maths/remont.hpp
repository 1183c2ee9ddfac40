#pragma once

#include "platform/io/list_directed.hpp"

namespace fravel::support {

/// Writes a console line that moves the cursor up two lines, so that the next line is written over
/// the one before.
inline void remont() {
    platform::console_list("\x1b[2A");
}

}  // namespace fravel::support
