// The cycle of an access to a file that the programs of a work zone share: lock, open, work,
// close, unlock. One file of a family is open at a time, that of one toolpath.
#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "foundation/records/fichbin.hpp"
#include "foundation/workzone/held_locks.hpp"

namespace fravel::foundation {

struct SharedFileNames {
    std::string records;
    std::string lock;
};

class SharedFile {
public:
    /// The names of a toolpath's files, without their directory.
    using Naming = SharedFileNames (*)(int toolpath);

    explicit SharedFile(Naming naming) : naming_(naming) {}

    /// Gives `work` the open file. Its failure comes before that of the close.
    template <class Work>
    std::invoke_result_t<Work, Unit&> read(int toolpath, Work work) {
        if (const WfError opened = lock_open(toolpath); opened != WF_OK) return opened;
        auto outcome = work(*unit_);
        const WfError closed = close_unlock();
        if (failure_of(outcome) == WF_OK && closed != WF_OK) return closed;
        return outcome;
    }

    /// As `read`, and what `work` wrote is in the file afterwards, even when that is kept open.
    template <class Work>
    std::invoke_result_t<Work, Unit&> change(int toolpath, Work work) {
        return read(toolpath, [&](Unit& file) -> std::invoke_result_t<Work, Unit&> {
            auto outcome = work(file);
            const WfError failure = commit(failure_of(outcome));
            if (failure != WF_OK) return failure;
            return outcome;
        });
    }

    /// During an access: lets the file stay even when it holds no record.
    void touch() { touched_ = true; }

    /// Keeps the file open and locked across accesses; an access for another toolpath moves on to
    /// keeping that one's.
    WfError keep_open(int toolpath);

    /// Ends that; `WF_NOTOPEN` when nothing is open.
    WfError close();

    /// Removes the file, whatever it holds. Where one is kept open, the lock stays and the next
    /// access begins a new file.
    WfError remove(int toolpath);

    /// Takes a toolpath's lock alone.
    WfError lock(int toolpath);
    [[nodiscard]] HeldLockTable& held_locks() { return locks_; }

private:
    static WfError failure_of(WfError outcome) { return outcome; }

    template <class Value>
    static WfError failure_of(const Result<Value>& outcome) {
        return outcome.error();
    }

    [[nodiscard]] Result<SharedFileNames> make_names(int toolpath) const;
    [[nodiscard]] bool is_open_under_lock(int toolpath) const;
    Result<std::string> lock_only(int toolpath);
    WfError lock_open(int toolpath);
    WfError open(const std::string& name);
    WfError commit(WfError work_failure);
    WfError close_unit();
    void unlock();
    WfError close_unlock();

    Naming naming_;
    HeldLockTable locks_;
    std::optional<int> locked_toolpath_;
    std::optional<Unit> unit_;
    bool read_only_ = false;
    bool kept_open_ = false;
    bool touched_ = false;
};

}  // namespace fravel::foundation
