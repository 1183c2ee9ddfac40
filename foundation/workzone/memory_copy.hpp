// A whole work-zone file or journal in memory, for a batch of accesses.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/fichbin.hpp"
#include "foundation/workzone/kinds.hpp"

namespace fravel::foundation {

/// One record of the copy. A deleted entry keeps its size for reuse, and what it held, so that one
/// added and deleted here can still take up its number in the file.
struct MemEntry {
    Kind kind;
    std::string value;
    int size = 0;  ///< Of the payload.
    bool live = false;
    bool changed = false;
};

/// Entry i stands for record i + 1, deleted records included. The one class serves as the
/// `MemZone` of the work-zone file and the `MemJournal` of the journals.
class MemoryCopy {
public:
    static Result<MemoryCopy> load(Unit& file, std::span<const Kind> kinds);

    /// The next live entry of the kind.
    [[nodiscard]] Result<TextRecord> get(int after, const Kind& kind) const;

    /// The place -k is the k-th deleted entry with room, whatever it held; a place that the copy
    /// does not have appends.
    Result<int> put(int place, const Kind& kind, std::string_view value);

    /// Returns `record`, or 0 when that entry was deleted already.
    Result<int> remove(int record, const Kind& kind);
    void remove_after(int kept);

    /// Forgets every entry, so that numbers start from 1 again.
    void drop();

    [[nodiscard]] Result<int> record_size(int record) const;

    [[nodiscard]] bool is_changed() const { return changed_; }
    [[nodiscard]] bool has_live_entry() const;

    /// Whether the records that were loaded are still numbered here.
    [[nodiscard]] bool continues_file() const { return !dropped_; }

    /// Writes the changed entries into the file that was loaded, or into a new one after a `drop`.
    WfError write_back(Unit& file) const;

    /// One line for each entry, under a heading, on standard output.
    void list(std::string_view file_name) const;

private:
    [[nodiscard]] int size() const { return static_cast<int>(entries_.size()); }
    [[nodiscard]] int deleted_entry_with_room(int wanted, int skipped) const;

    std::vector<MemEntry> entries_;
    int loaded_count_ = 0;
    bool changed_ = false;
    bool dropped_ = false;
};

}  // namespace fravel::foundation
