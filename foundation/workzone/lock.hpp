// Lock files. Whoever creates the file owns what it guards until it is removed again. It holds the
// owner's process id, and its modification time is its lock time; a lock that stays unchanged for
// 10 seconds while somebody waits is taken for the leftover of a dead process and removed.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/os/clock.hpp"

namespace fravel::foundation {

/// Seconds on the clock that stamps files; 0 when there is no lock.
using LockTime = std::int64_t;

enum class LockAttempt {
    taken = 0,     ///< Created now, or found holding this process's id.
    foreign = -1,  ///< Another process has it, or it cannot be read.
    failed = -2,   ///< It cannot be created.
};

enum class LockStatus {
    taken = 0,
    removed = 1,   ///< A release worked, or a stale lock was removed on the way.
    failed = 2,    ///< The file cannot be created, or cannot be removed.
    given_up = 3,  ///< The callback ended the wait.
};

struct Acquisition {
    LockTime time = 0;  ///< Without the lock: that of the foreign lock last seen, if any.
    LockStatus status = LockStatus::taken;
};

/// How a waiting process tells the time and passes it.
struct LockClock {
    std::function<std::int64_t()> now_seconds = platform::now_seconds;
    std::function<void(int)> sleep_milliseconds = platform::sleep_milliseconds;
};

/// One attempt, without waiting.
[[nodiscard]] LockAttempt lock_try_create(std::string_view name);

/// The lock time when the file holds that process id, else 0.
[[nodiscard]] LockTime lock_check_owner(std::string_view name, std::uint32_t process_id);

/// Takes the lock, waiting as long as needed.
[[nodiscard]] Acquisition lock_acquire(std::string_view name, const LockClock& clock = {});

/// Removes the lock file, unless it has passed to another process.
LockStatus lock_release(std::string_view name);

/// Whether the lock taken at that time has not been removed as stale since.
[[nodiscard]] bool lock_still_held(std::string_view name, LockTime taken);

/// Called about once a second during a wait with the seconds waited, and once at the end with
/// minus the status. A result other than 0 ends the wait.
using LockCallback = std::function<int(int user_value, std::string_view name, int seconds)>;

/// Installs the callback of the process; an empty one removes it.
void lock_set_acquire_callback(LockCallback callback, int user_value);

/// Shows on standard output what a wait sees.
void lock_set_verbose(bool on);

}  // namespace fravel::foundation
