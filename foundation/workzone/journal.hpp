// The journal outil<N>.inf of each toolpath. `record.hpp` says how records are addressed.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/workzone/record.hpp"
#include "foundation/workzone/zone_directory.hpp"

namespace fravel::foundation {

/// The rows of the kind table.
enum class JournalKind { PP = 1, IP, ER, CO, CS, CR };

/// The numeric code of a kind.
[[nodiscard]] constexpr int code_of(JournalKind kind) {
    return kind_code_base + static_cast<int>(kind);
}

/// `PP`: a point.
Result<Record<JournalPoint>> jrn_get_pp(int toolpath, int after);
Result<int> jrn_put_pp(int toolpath, int place, JournalPoint value);
WfError jrn_del_pp(int toolpath, int record);

/// `IP`: a text.
Result<TextRecord> jrn_get_ip(int toolpath, int after);
Result<int> jrn_get_ip_f(int toolpath, int after, std::span<char> text);
Result<int> jrn_put_ip(int toolpath, int place, std::string_view text);
Result<int> jrn_put_ip_f(int toolpath, int place, std::string_view text);
WfError jrn_del_ip(int toolpath, int record);

/// `ER`: a text.
Result<TextRecord> jrn_get_er(int toolpath, int after);
Result<int> jrn_get_er_f(int toolpath, int after, std::span<char> text);
Result<int> jrn_put_er(int toolpath, int place, std::string_view text);
Result<int> jrn_put_er_f(int toolpath, int place, std::string_view text);
WfError jrn_del_er(int toolpath, int record);

/// `CO`: a pair of integers.
Result<Record<IntegerPair>> jrn_get_co(int toolpath, int after);
Result<int> jrn_put_co(int toolpath, int place, IntegerPair value);
WfError jrn_del_co(int toolpath, int record);

/// `CS`: a pair of integers.
Result<Record<IntegerPair>> jrn_get_cs(int toolpath, int after);
Result<int> jrn_put_cs(int toolpath, int place, IntegerPair value);
WfError jrn_del_cs(int toolpath, int record);

/// `CR`: a pair of integers.
Result<Record<IntegerPair>> jrn_get_cr(int toolpath, int after);
Result<int> jrn_put_cr(int toolpath, int place, IntegerPair value);
WfError jrn_del_cr(int toolpath, int record);

/// Deletes one record of the kind, or `every_record`.
WfError jrn_delete_kind(int toolpath, int record, JournalKind kind);

/// Deletes every record beyond the first `kept`.
WfError jrn_truncate(int toolpath, int kept);

/// Removes the journal.
WfError jrn_delete_file(int toolpath);

/// By numeric code: 0 to 99 are the numbered text records, 101 to 106 the kinds.
Result<TextRecord> jrn_get_code(int toolpath, int after, int code);
Result<int> jrn_get_code_f(int toolpath, int after, int code, std::span<char> value);
Result<int> jrn_put_code(int toolpath, int place, int code, std::string_view value);
Result<int> jrn_put_code_f(int toolpath, int place, int code, std::string_view value);
WfError jrn_del_code(int toolpath, int record, int code);

/// The number of the next record of the code, without reading it. 107 stands for the number last
/// addressed.
Result<int> jrn_next_code(int toolpath, int after, int code);

/// The bytes of the record's payload, with the length and the padding of a text.
Result<int> jrn_record_size(int toolpath, int record);

/// Keeps the file open and locked across later accesses. An access for another toolpath goes on to
/// keep that journal open instead.
WfError jrn_open(int toolpath);
WfError jrn_open_f(int toolpath);

/// Closes and unlocks the file; `WF_NOTOPEN` when it is not kept open.
WfError jrn_close();
WfError jrn_close_f();

/// Closes and unlocks the file if it is open. `jrn_atexit` runs by itself at the end of the
/// process.
void jrn_cleanup();
void jrn_atexit();

/// Memory mode: keeps the file locked and serves every access from a copy of its records. An access
/// for another toolpath writes the copy back and loads that journal.
WfError jrn_mem_enter(int toolpath);

/// Ends memory mode. The file then holds the live records of the copy, or is removed when the
/// changes left none.
WfError jrn_mem_leave();

/// Ends memory mode without writing; the file stays kept open. `WF_BADMODE` without a copy.
WfError jrn_mem_discard();

/// The operations by code for the copy alone; `WF_BADMODE` outside memory mode. The delete yields
/// `record`, or 0 when that was deleted already.
Result<TextRecord> jrn_mem_get(int after, int code);
Result<int> jrn_mem_get_f(int after, int code, std::span<char> value);
Result<int> jrn_mem_put(int toolpath, int place, int code, std::string_view value);
Result<int> jrn_mem_del(int toolpath, int record, int code);

/// Prints the copy on standard output.
void jrn_list();

/// Takes and releases a toolpath's lock alone, as each access does. An access releases it too.
WfError jrn_lock(int toolpath);
void jrn_unlock(int toolpath);

/// The toolpath's entry in the table of held locks; 0 also when it has none.
[[nodiscard]] std::size_t jrn_lock_slot(int toolpath);

}  // namespace fravel::foundation
