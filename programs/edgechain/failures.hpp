#pragma once

#include <string_view>

#include "support/run/trterror.hpp"

namespace fravel::edgechain {

/// The program's fatal errors share one number.
[[noreturn]] inline void fail(std::string_view text) {
    constexpr int limit_curve_error = 200;
    support::trterr(limit_curve_error, text);
}

}  // namespace fravel::edgechain
