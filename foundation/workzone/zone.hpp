// The work-zone information file `zone.inf`, shared by all programs of a zone. `record.hpp` says
// how records are addressed.
#pragma once

#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/workzone/record.hpp"

namespace fravel::foundation {

/// `SU`: an entry of the activation list, or a conversion job.
Result<TextRecord> zone_get_su(int after);
Result<int> zone_put_su(int place, std::string_view text);
WfError zone_del_su(int record);

/// `EC`: the zone's scale factor.
Result<Record<float>> zone_get_ec(int after);
Result<int> zone_put_ec(int place, float value);
WfError zone_del_ec(int record);

/// By numeric code: 0 to 99 are the numbered text records, 101 to 112 the kinds. The value is the
/// text, or the bytes of the numbers.
Result<TextRecord> zone_get_code(int after, int code);
Result<int> zone_put_code(int place, int code, std::string_view value);
WfError zone_del_code(int record, int code);

/// The number of the next record of the code, without reading it.
Result<int> zone_next_code(int after, int code);

}  // namespace fravel::foundation
