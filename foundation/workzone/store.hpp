// The one store behind the work-zone file and the journals: it turns numeric codes into kinds, and
// serves each operation from the file or, in memory mode, from the copy.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "foundation/workzone/kinds.hpp"
#include "foundation/workzone/memory_copy.hpp"
#include "foundation/workzone/shared_file.hpp"

namespace fravel::foundation {

/// All that tells the work-zone file from the journals.
struct StoreRules {
    std::span<const Kind> kinds;
    SharedFile::Naming naming = nullptr;

    /// The code after the last kind's stands for the number last addressed. Otherwise only `next`
    /// takes it so, and it is `WF_SYNTAX` elsewhere.
    bool has_code_for_current_number = false;

    /// A text of the copy that does not fit its field is also reported on the console.
    bool announces_long_text = false;
};

class RecordStore {
public:
    /// A store that lasts as long as the process; `at_exit` runs while its unit is still open.
    [[nodiscard]] static RecordStore& create(const StoreRules& rules, void (*at_exit)());

    Result<TextRecord> get(int toolpath, int after, int code);
    Result<int> get_into(int toolpath, int after, int code, std::span<char> field);
    Result<int> next(int toolpath, int after, int code);
    Result<int> put(int toolpath, int place, int code, std::string_view value);
    Result<int> record_size(int toolpath, int record);

    /// Returns `record`; in memory mode, 0 when it was deleted already.
    Result<int> remove(int toolpath, int record, int code);
    WfError truncate(int toolpath, int kept);

    /// `get` and `put` for a code whose kind must hold such a value (`WF_BADTYPE`).
    template <class Value>
    Result<Record<Value>> get_as(int toolpath, int after, int code) {
        if (!holds(code, payload_of<Value>())) return WF_BADTYPE;
        const Result<TextRecord> record = get(toolpath, after, code);
        if (!record) return record.error();
        return Record<Value>{record->number, from_bytes<Value>(record->value)};
    }

    template <class Value>
    Result<int> put_as(int toolpath, int place, int code, const Value& value) {
        if (!holds(code, payload_of<Value>())) return WF_BADTYPE;
        return put(toolpath, place, code, to_bytes(value));
    }

    [[nodiscard]] SharedFile& file() { return file_; }

    WfError mem_enter(int toolpath);
    WfError mem_leave();
    WfError mem_discard();
    void list() const;

    [[nodiscard]] bool in_memory_mode() const { return copy_.has_value(); }

    /// Whose records the copy holds.
    [[nodiscard]] int copied_toolpath() const { return copied_toolpath_; }

private:
    explicit RecordStore(const StoreRules& rules) : rules_(rules), file_(rules.naming) {}

    [[nodiscard]] int current_number_code() const;
    [[nodiscard]] bool holds(int code, Payload payload) const;
    [[nodiscard]] const Kind* named_kind(int code) const;
    Result<Kind> address(int code);
    Result<Kind> prepare(int toolpath, int code);
    WfError follow(int toolpath);
    WfError remove_all(int toolpath);
    WfError mem_load(int toolpath);
    WfError mem_flush(const MemoryCopy& copy);

    StoreRules rules_;
    SharedFile file_;
    int current_number_ = 0;
    std::optional<MemoryCopy> copy_;
    int copied_toolpath_ = 0;
};

}  // namespace fravel::foundation
