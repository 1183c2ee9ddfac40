/*
 * Keeps at most one file open, together with the lock of the toolpath that it belongs to. An
 * access goes through `lock_open`, does its work on the unit, then calls `commit` and
 * `close_unlock`; after `keep_open`, file and lock stay until `close`, and `lock_open` reuses them
 * while they are still valid. The unit is closed before its lock is given up, since `close_unit`
 * may still delete the file.
 */
#include "foundation/workzone/shared_file.hpp"

#include <utility>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/names/forfile.hpp"
#include "foundation/records/rw_seq.hpp"
#include "foundation/workzone/zone_directory.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"

namespace fravel::foundation {
namespace {

/// Most callers take any failure for "no such record", so the user is told here.
WfError refuse(std::string_view name, std::string_view problem, WfError code) {
    report_warning(platform::format_text("%s : %s (error %d)", name, problem, code));
    return code;
}

Result<std::string> in_zone_directory(std::string_view file) {
    const std::string name = jrn_get_zone_dir() + platform::path_separator + std::string(file);
    Expansion path = expchaine_path_c(name);
    // An undefined variable is tolerated, and the text that the expansion gave is used as it is.
    if (path.code != WF_OK && path.code != WF_UNDEFVAR) {
        return refuse(name, "the name cannot be expanded", path.code);
    }
    return std::move(path.text);
}

/// A file shorter than a header holds nothing that could be lost.
bool must_be_created(std::string_view name) {
    const std::optional<platform::FileStatus> status = platform::file_status(name);
    // A directory of that name is not to be created over: `open` then fails on it and tells the
    // user.
    return !status || (!status->is_directory && status->size < file_header_size);
}

}  // namespace

WfError SharedFile::keep_open(int toolpath) {
    const WfError opened = lock_open(toolpath);
    kept_open_ = opened == WF_OK;
    return opened;
}

WfError SharedFile::close() {
    // The flag has to be cleared first, or `close_unlock` would return without closing anything.
    const bool was_kept = std::exchange(kept_open_, false);
    return was_kept || locked_toolpath_ ? close_unlock() : WF_NOTOPEN;
}

WfError SharedFile::remove(int toolpath) {
    // The name is taken before `close_unit` empties `unit_`. If the file is not open under a valid
    // lock, `lock_only` gets the lock first.
    const Result<std::string> name =
        is_open_under_lock(toolpath) ? unit_->name() : lock_only(toolpath);
    if (!name) return name.error();

    static_cast<void>(close_unit());
    // `close_unit` may have deleted an empty file already, so a failed removal counts only if the
    // file still exists.
    const bool is_gone = platform::remove_file(*name) || !platform::file_exists(*name);
    // While the file is kept open the lock stays, and the next `lock_open` finds no unit and opens
    // the file anew.
    if (!kept_open_) unlock();
    return is_gone ? WF_OK : refuse(*name, "the file cannot be removed", WF_NOFILE);
}

WfError SharedFile::lock(int toolpath) {
    const Result<SharedFileNames> names = make_names(toolpath);
    // `locked_toolpath_` is not set here, so `unlock`, which goes by that member, does not learn
    // of this lock.
    if (names) locks_.lock(toolpath, names->lock);
    return names.error();
}

Result<SharedFileNames> SharedFile::make_names(int toolpath) const {
    const SharedFileNames bare = naming_(toolpath);
    const Result<std::string> records = in_zone_directory(bare.records);
    if (!records) return records.error();
    if (records->size() > longest_unit_name) {
        return refuse(*records, "the name is too long", WF_BADMODE);
    }
    const Result<std::string> lock_name = in_zone_directory(bare.lock);
    if (!lock_name) return lock_name.error();
    return SharedFileNames{*records, *lock_name};
}

bool SharedFile::is_open_under_lock(int toolpath) const {
    // The last test matters when a file was kept open for long: another process may have removed
    // the lock as stale. `lock_open` then closes the unit, takes the lock again and reopens the
    // file.
    return locked_toolpath_ == toolpath && unit_ && unit_->is_open() &&
           locks_.still_holds(toolpath);
}

/// Closes what is open, holds the toolpath's lock and no other, and names the file that it guards.
Result<std::string> SharedFile::lock_only(int toolpath) {
    // Every change is committed as it is made, so a failure of this close loses nothing.
    static_cast<void>(close_unit());
    const Result<SharedFileNames> names = make_names(toolpath);
    // The lock of the same toolpath is kept, so nobody can slip in between. Another toolpath's
    // lock goes before the new one is taken, so this object does not wait for one while holding
    // the other.
    if (!names || locked_toolpath_ != toolpath) unlock();
    if (!names) return names.error();

    locks_.lock(toolpath, names->lock);
    locked_toolpath_ = toolpath;
    return names->records;
}

WfError SharedFile::lock_open(int toolpath) {
    if (is_open_under_lock(toolpath)) return WF_OK;

    const Result<std::string> name = lock_only(toolpath);
    const WfError opened = name ? open(*name) : name.error();
    // A failure leaves neither unit nor lock behind, and ends a `keep_open` as well.
    if (opened != WF_OK) {
        kept_open_ = false;
        unlock();
    }
    return opened;
}

WfError SharedFile::open(const std::string& name) {
    const bool is_new = must_be_created(name);
    Result<Unit> unit = fb_open_seq(name, is_new ? OpenMode::create : OpenMode::update);
    // An existing file that refuses updates gets a second try for reading only; a new one does
    // not, as there would be nothing to read.
    read_only_ = !unit && !is_new;
    if (read_only_) unit = fb_open_seq(name, OpenMode::read);

    if (unit && !unit->header().debug) {
        // Released by hand, because the next line overwrites the unit with the error.
        static_cast<void>(rwseq_release(*unit));
        unit = WF_BADMODE;
    }
    if (!unit) {
        const bool exists = platform::file_exists(name);
        // A file that exists but cannot be opened is reported to the user; a missing one just
        // gives its error code.
        return exists ? refuse(name, "the file cannot be opened", unit.error()) : unit.error();
    }
    unit_ = std::move(*unit);
    return WF_OK;
}

// Needs an open unit. The work's own failure takes precedence over that of the commit, but the
// commit is made in either case.
WfError SharedFile::commit(WfError work_failure) {
    if (read_only_) {
        // For a file open only for reading there is nothing to commit. `WF_BADMODE` from the work
        // is reported as an attempt to write; any other result, `WF_OK` included, passes through.
        if (work_failure != WF_BADMODE) return work_failure;
        return refuse(unit_->name(), "the file can only be read", work_failure);
    }
    const WfError committed = rwseq_commit(*unit_);

    // The unit holds what the file refused: the next access must look at the file itself.
    if (committed != WF_OK) static_cast<void>(close_unit());
    return work_failure != WF_OK ? work_failure : committed;
}

WfError SharedFile::close_unit() {
    // Both members are reset before anything can fail, so a second call finds nothing to close and
    // returns `WF_OK`.
    std::optional<Unit> unit = std::exchange(unit_, std::nullopt);
    const bool was_touched = std::exchange(touched_, false);
    if (!unit || !unit->is_open()) return WF_OK;

    const WfError closed = rwseq_release(*unit);
    // Without the lock, the file may have been filled by somebody else meanwhile.
    if (unit->header().record_count == 0 && !was_touched && locks_.still_holds(*locked_toolpath_)) {
        static_cast<void>(platform::remove_file(unit->name()));
    }
    return closed;
}

void SharedFile::unlock() {
    if (locked_toolpath_) locks_.unlock(*locked_toolpath_);
    locked_toolpath_.reset();
}

WfError SharedFile::close_unlock() {
    // Ends a single access; under `keep_open` it does nothing, so the following accesses find the
    // file still open.
    if (kept_open_) return WF_OK;
    const WfError closed = close_unit();
    unlock();
    return closed;
}

}  // namespace fravel::foundation
