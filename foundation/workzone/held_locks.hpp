#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "foundation/workzone/lock.hpp"

namespace fravel::foundation {

/// The locks that this process holds, by toolpath. When the table is full, its first entry gives
/// way and that lock is released.
class HeldLockTable {
public:
    static constexpr std::size_t capacity = 999;

    /// Takes the lock unless it is still held. A lock that cannot be had is no failure.
    void lock(int toolpath, const std::string& name);
    void unlock(int toolpath);

    /// Whether the lock was taken and has not been lost since.
    [[nodiscard]] bool still_holds(int toolpath) const;

    [[nodiscard]] std::optional<std::size_t> slot_of(int toolpath) const;

private:
    struct HeldLock {
        std::optional<int> toolpath;  ///< Nothing in a free entry.
        std::string name;
        LockTime time = 0;
    };

    std::size_t free_slot();
    static void release(HeldLock& held);

    std::vector<HeldLock> entries_;
};

}  // namespace fravel::foundation
