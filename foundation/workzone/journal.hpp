// The journal outil<N>.inf of each toolpath. `record.hpp` says how records are addressed.
#pragma once

#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/workzone/record.hpp"

namespace fravel::foundation {

/// `CO`: a pair of integers.
Result<Record<IntegerPair>> jrn_get_co(int toolpath, int after);
Result<int> jrn_put_co(int toolpath, int place, IntegerPair value);
WfError jrn_del_co(int toolpath, int record);

/// By numeric code: 0 to 99 are the numbered text records, 101 to 106 the kinds. The value is the
/// text, or the bytes of the numbers.
Result<TextRecord> jrn_get_code(int toolpath, int after, int code);
Result<int> jrn_put_code(int toolpath, int place, int code, std::string_view value);
WfError jrn_del_code(int toolpath, int record, int code);

/// The number of the next record of the code, without reading it.
Result<int> jrn_next_code(int toolpath, int after, int code);

}  // namespace fravel::foundation
