// The work-zone information file `zone.inf`, shared by all programs of a zone. `record.hpp` says
// how records are addressed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/workzone/record.hpp"
#include "foundation/workzone/zone_directory.hpp"

namespace fravel::foundation {

/// The rows of the kind table. `numbered` stands for the number last addressed by code.
enum class ZoneKind { PJ = 1, PG, CM, SU, CN, EC, TB, GE, CB, RE, DS, CH, numbered };

/// The numeric code of a kind.
[[nodiscard]] constexpr int code_of(ZoneKind kind) {
    return kind_code_base + static_cast<int>(kind);
}

/// By kind; `WF_BADTYPE` when the kind holds another type of value.
Result<TextRecord> zone_get_string(ZoneKind kind, int after);
Result<int> zone_put_string(ZoneKind kind, int place, std::string_view value);
Result<Record<std::int32_t>> zone_get_int(ZoneKind kind, int after);
Result<int> zone_put_int(ZoneKind kind, int place, std::int32_t value);
Result<Record<float>> zone_get_real(ZoneKind kind, int after);
Result<int> zone_put_real(ZoneKind kind, int place, float value);
Result<Record<IntegerPair>> zone_get_2int(ZoneKind kind, int after);
Result<int> zone_put_2int(ZoneKind kind, int place, IntegerPair value);
WfError zone_delete_kind(int record, ZoneKind kind);

/// By numeric code: 0 to 99 are the numbered text records, 101 to 112 the kinds. 113 stands for the
/// number last addressed.
Result<TextRecord> zone_get_code(int after, int code);
Result<int> zone_get_code_f(int after, int code, std::span<char> value);
Result<int> zone_put_code(int place, int code, std::string_view value);
Result<int> zone_put_code_f(int place, int code, std::string_view value);
WfError zone_del_code(int record, int code);

/// The number of the next record of the code, without reading it.
Result<int> zone_next_code(int after, int code);

/// The bytes of the record's payload, with the length and the padding of a text.
Result<int> zone_record_size(int record);

/// Keeps the file open and locked across later accesses.
WfError zone_open();
WfError zone_open_f();

/// Closes and unlocks the file; `WF_NOTOPEN` when it is not kept open.
WfError zone_close();
WfError zone_close_f();

/// Closes and unlocks the file if it is open. `zone_atexit` runs by itself at the end of the
/// process.
void zone_cleanup();
void zone_atexit();

/// Memory mode: keeps the file locked and serves every access from a copy of its records.
WfError zone_mem_enter();

/// Ends memory mode. The file then holds the live records of the copy, or is removed when the
/// changes left none.
WfError zone_mem_leave();

/// Ends memory mode without writing; the file stays kept open. `WF_BADMODE` without a copy.
WfError zone_mem_discard();

/// The operations by code for the copy alone; `WF_BADMODE` outside memory mode. The delete yields
/// `record`, or 0 when that was deleted already.
Result<TextRecord> zone_mem_get(int after, int code);
Result<int> zone_mem_get_f(int after, int code, std::span<char> value);
Result<int> zone_mem_put(int place, int code, std::string_view value);
Result<int> zone_mem_del(int record, int code);

/// Prints the copy on standard output.
void zone_list();

/// `PJ`: a text.
Result<TextRecord> zone_get_pj(int after);
Result<int> zone_get_pj_f(int after, std::span<char> text);
Result<int> zone_put_pj(int place, std::string_view text);
Result<int> zone_put_pj_f(int place, std::string_view text);
WfError zone_del_pj(int record);

/// `PG`: a text.
Result<TextRecord> zone_get_pg(int after);
Result<int> zone_get_pg_f(int after, std::span<char> text);
Result<int> zone_put_pg(int place, std::string_view text);
Result<int> zone_put_pg_f(int place, std::string_view text);
WfError zone_del_pg(int record);

/// `CM`: a text.
Result<TextRecord> zone_get_cm(int after);
Result<int> zone_get_cm_f(int after, std::span<char> text);
Result<int> zone_put_cm(int place, std::string_view text);
Result<int> zone_put_cm_f(int place, std::string_view text);
WfError zone_del_cm(int record);

/// `SU`: an entry of the activation list, or a conversion job.
Result<TextRecord> zone_get_su(int after);
Result<int> zone_get_su_f(int after, std::span<char> text);
Result<int> zone_put_su(int place, std::string_view text);
Result<int> zone_put_su_f(int place, std::string_view text);
WfError zone_del_su(int record);

/// `CN`: an integer.
Result<Record<std::int32_t>> zone_get_cn(int after);
Result<int> zone_put_cn(int place, std::int32_t value);
WfError zone_del_cn(int record);

/// `EC`: the zone's scale factor.
Result<Record<float>> zone_get_ec(int after);
Result<int> zone_put_ec(int place, float value);
WfError zone_del_ec(int record);

/// `TB`: an integer.
Result<Record<std::int32_t>> zone_get_tb(int after);
Result<int> zone_put_tb(int place, std::int32_t value);
WfError zone_del_tb(int record);

/// `GE`: a text.
Result<TextRecord> zone_get_ge(int after);
Result<int> zone_get_ge_f(int after, std::span<char> text);
Result<int> zone_put_ge(int place, std::string_view text);
Result<int> zone_put_ge_f(int place, std::string_view text);
WfError zone_del_ge(int record);

/// `CB`: a pair of integers.
Result<Record<IntegerPair>> zone_get_cb(int after);
Result<int> zone_put_cb(int place, IntegerPair value);
WfError zone_del_cb(int record);

/// `RE`: a pair of integers.
Result<Record<IntegerPair>> zone_get_re(int after);
Result<int> zone_put_re(int place, IntegerPair value);
WfError zone_del_re(int record);

/// `DS`: an integer.
Result<Record<std::int32_t>> zone_get_ds(int after);
Result<int> zone_put_ds(int place, std::int32_t value);
WfError zone_del_ds(int record);

/// `CH`: an integer.
Result<Record<std::int32_t>> zone_get_ch(int after);
Result<int> zone_put_ch(int place, std::int32_t value);
WfError zone_del_ch(int record);

}  // namespace fravel::foundation
