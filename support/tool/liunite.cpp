#include "support/tool/liunite.hpp"

#include <optional>
#include <string>

#include "foundation/names/forfile.hpp"
#include "foundation/space/separator.hpp"
#include "foundation/workzone/zone.hpp"
#include "platform/io/layout.hpp"
#include "platform/io/list_directed.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "support/run/errfuns.hpp"
#include "support/run/require.hpp"
#include "support/text/charfuns.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::support {
namespace {

using foundation::from_start;
using foundation::Record;

constexpr std::string_view zone_file = "$FRVZONE/zone.inf";
constexpr int gap_code = 31;
constexpr std::size_t gap_record_length = 60;
constexpr float smallest_scale = 1e-3F;
constexpr float largest_scale = 1e3F;

/// Nothing when the zone has no such record. A damaged file must not pass for that: the part would
/// be cut at the wrong size.
template <class Value>
std::optional<Record<Value>> if_present(const Result<Record<Value>>& record,
                                        std::string_view routine) {
    if (record) return *record;
    if (record.error() == WF_NOTFOUND || !exific(zone_file)) return std::nullopt;
    errfa1(routine, "Cannot read zone.inf, err= %", record.error());
}

std::optional<foundation::TextRecord> gap_record(std::string_view routine) {
    return if_present(foundation::zone_get_code(from_start, gap_code), routine);
}

std::string zone_path() {
    return foundation::ff_resolve_f(zone_file).text;
}

LengthUnit unit_named() {
    const bool inches = unpadded(foundation::expchaine("$FRVUNITS").text) == "inch";
    return inches ? LengthUnit::inches : LengthUnit::millimetres;
}

float zone_scale() {
    const auto record = if_present(foundation::zone_get_ec(from_start), "liunite");
    if (!record || record->value <= 0) return 1;
    if (!is_plausible_scale(record->value)) {
        errfat("liunite", platform::format_text("Absurd scale factor %g in zone.inf: it must lie "
                                                "between %g and %g",
                                                record->value, smallest_scale, largest_scale));
    }
    return record->value;
}

}  // namespace

// A run that read a length at one scale and the next at another would cut the part at two sizes.
// A read that stops the run keeps nothing.
ZoneUnits liunite() {
    static const ZoneUnits of_process{unit_named(), zone_scale()};
    return of_process;
}

LengthUnit iunite() {
    return liunite().unit;
}

float echzon() {
    return liunite().scale;
}

float ligap() {
    const auto record = gap_record("ligap");
    if (!record) return 0;
    float gap = 0;
    const std::string_view text = platform::columns(record->value, 0, gap_record_length);
    if (platform::read_list(text, gap) != platform::ReadStatus::ok || !is_plausible(gap)) {
        throw platform::IoError(zone_path(), "record 31", "expected the gap");
    }
    return gap;
}

void ecgap(float gap) {
    const auto old = gap_record("ecgap");
    const std::string text =
        platform::layout_apart(platform::field_f(gap, 10, 3), platform::field_a("   gap", 20));
    const int place = old ? old->number : foundation::append_record;
    require_ok(foundation::zone_put_code(place, gap_code, text), zone_path(), "write the gap");
}

bool is_plausible_scale(double factor) {
    return factor >= smallest_scale && factor <= largest_scale;
}

}  // namespace fravel::support
