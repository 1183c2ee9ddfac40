/*
 * Replaces and reads records of a toolpath's journal, leaving it to the callers to decide what a
 * failure means.
 */
#include "programs/holder/run/journal.hpp"

#include "foundation/workzone/journal.hpp"

namespace fravel::holder {

using foundation::from_start;
using foundation::reuse_record;

Result<int> put_journal_text(int toolpath, JournalRecord record, std::string_view text) {
    // Any failed search, not only a missing record, leads on to the writing of a new record below.
    if (const Result<int> present = foundation::jrn_next_code(toolpath, from_start, record)) {
        const Result<int> rewritten = foundation::jrn_put_code(toolpath, *present, record, text);
        if (rewritten) return rewritten;

        // A failure that names a file outgrows the room of the "0" before it.
        const WfError deleted = foundation::jrn_del_code(toolpath, *present, record);
        if (deleted != WF_OK) return deleted;
    }
    return foundation::jrn_put_code(toolpath, reuse_record, record, text);
}

std::optional<std::string> get_journal_text(int toolpath, JournalRecord record) {
    const auto found = foundation::jrn_get_code(toolpath, from_start, record);
    return found ? std::optional(found->value) : std::nullopt;
}

WfError set_journal_co(int toolpath, int value) {
    const WfError deleted = foundation::jrn_del_co(toolpath, foundation::every_record);
    // A journal that had no such record is no error. Once the old ones are deleted, a failed write
    // leaves the journal without any.
    if (deleted != WF_OK && deleted != WF_NOTFOUND) return deleted;
    return foundation::jrn_put_co(toolpath, reuse_record, {value, 0}).error();
}

}  // namespace fravel::holder
