#pragma once

#include <string_view>

#include "support/run/trterror.hpp"

namespace fravel::flatfin {

/// The numbers of the program's fatal errors.
enum class Failure {
    sweep_file = 1,
    tool_data = 2,
    surface_base = 3,
    display_outline = 100,
};

[[noreturn]] inline void fail(Failure failure, std::string_view text) {
    support::trterr(static_cast<int>(failure), text);
}

}  // namespace fravel::flatfin
