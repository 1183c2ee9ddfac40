#include "foundation/workzone/held_locks.hpp"

#include <algorithm>

#include "platform/os/process.hpp"

namespace fravel::foundation {

void HeldLockTable::lock(int toolpath, const std::string& name) {
    const std::optional<std::size_t> slot = slot_of(toolpath);
    HeldLock& held = entries_[slot ? *slot : free_slot()];
    if (held.toolpath == toolpath && held.name == name && lock_still_held(name, held.time)) return;

    release(held);
    const Acquisition taken = lock_acquire(name);
    const bool is_certain = taken.status <= LockStatus::removed;
    held = {toolpath, name,
            is_certain ? taken.time : lock_check_owner(name, platform::process_id())};
}

void HeldLockTable::unlock(int toolpath) {
    if (const std::optional<std::size_t> slot = slot_of(toolpath)) release(entries_[*slot]);
}

bool HeldLockTable::still_holds(int toolpath) const {
    const std::optional<std::size_t> slot = slot_of(toolpath);
    return slot && lock_still_held(entries_[*slot].name, entries_[*slot].time);
}

std::optional<std::size_t> HeldLockTable::slot_of(int toolpath) const {
    const auto held = std::ranges::find(entries_, std::optional(toolpath), &HeldLock::toolpath);
    if (held == entries_.end()) return std::nullopt;
    return held - entries_.begin();
}

std::size_t HeldLockTable::free_slot() {
    const auto is_free = [](const HeldLock& held) { return !held.toolpath; };
    const std::size_t slot = std::ranges::find_if(entries_, is_free) - entries_.begin();
    if (slot == capacity) return 0;
    if (slot == entries_.size()) entries_.emplace_back();
    return slot;
}

void HeldLockTable::release(HeldLock& held) {
    if (held.toolpath) lock_release(held.name);
    held = {};
}

}  // namespace fravel::foundation
