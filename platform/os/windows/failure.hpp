// Why the last call of this layer failed.
#pragma once

namespace fravel::platform::windows {

/// Keeps the system's reason for the call that has just failed, for `last_failure`: the C library
/// and later calls overwrite the system's own.
void note_failure();

/// Keeps the reason and returns `result`, the failure that the caller reports.
template <class Result>
[[nodiscard]] Result failing(Result result) {
    note_failure();
    return result;
}

}  // namespace fravel::platform::windows
