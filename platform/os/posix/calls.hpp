#pragma once

#include <cerrno>

namespace fravel::platform::posix {

/// Repeats a system call that a signal interrupted.
template <class Call>
auto uninterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

}  // namespace fravel::platform::posix
