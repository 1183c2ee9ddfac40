/*
 * Reads and writes cutter locations as text lines behind a header line. `oufres` and `crfres` deal
 * with the header and leave the file at the first location, so they must come before `lipres` and
 * `ecores`. The two sides fail differently: a file that cannot be opened for reading yields
 * nothing, whereas a failed write goes to the fatal error routines.
 */
#include "support/tool/outilres.hpp"

#include <utility>

#include "foundation/space/separator.hpp"
#include "platform/io/stop.hpp"
#include "support/run/errfuns.hpp"
#include "support/text/charfuns.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::support {
namespace {

using platform::field_f;
using platform::field_i;
using platform::ReadStatus;

// Only chooses the decimals in `ecores`. One coordinate at or below -10000 is enough to make the
// whole point count as no location.
bool is_location(Vec3 point) {
    constexpr float lowest = -10000;
    return !is_separator(point.z) && point.x > lowest && point.y > lowest && point.z > lowest;
}

}  // namespace

std::optional<OpenResultFile> oufres(std::string_view name) {
    Opened<platform::TextReader> file = opensq(name);
    ResultHeader header;
    // Any failure to read the header, a malformed one included, looks to the caller like a missing
    // file.
    if (!file || file->try_read(header.real, header.integer) != ReadStatus::ok) return std::nullopt;
    return OpenResultFile{*std::move(file), header};
}

std::optional<OpenResultFile> ouvres(int toolpath) {
    return oufres(nomout(toolpath, ".res"));
}

std::optional<CutterLocation> lipres(platform::TextReader& file) {
    Vec3 point;
    int code = 0;
    const ReadStatus status = file.try_read(point.x, point.y, point.z, code);
    if (status == ReadStatus::end_of_file) return std::nullopt;
    // Taken for the end, a damaged line would cut the toolpath short without a word.
    if (status != ReadStatus::ok || !is_plausible(point)) file.fail("a cutter location");
    return CutterLocation{point, code};
}

platform::TextWriter crfres(std::string_view name, ResultHeader header) {
    platform::TextWriter file = opensq_or_stop(name, WriteMode::create);
    try {
        file.write_line_apart(field_f(header.real, 10, 2), field_i(header.integer, 10));
        // Flushed at once so that a failure to write shows up here, inside the `try`, and not at
        // some later location.
        file.flush();
    } catch (const platform::IoError&) {
        errfat("crfres", "Unable to write to file " + platform::padded(name, 80));
    }
    return file;
}

platform::TextWriter creres(int toolpath, ResultHeader header) {
    return crfres(nomout(toolpath, ".res"), header);
}

void ecores(platform::TextWriter& file, CutterLocation location) {
    const Vec3 point = location.point;
    // In ten columns three decimals reach up to 999999.999, but a low negative number needs the
    // room: -100000 only fits with two.
    const int decimals = is_location(point) ? 3 : 2;
    try {
        file.write_line_apart(field_f(point.x, 10, decimals), field_f(point.y, 10, decimals),
                              field_f(point.z, 10, decimals), field_i(location.code, 6));
    } catch (const platform::IoError&) {
        errfa1("ecores", "Error writing to file on unit %", iunlib());
    }
}

}  // namespace fravel::support
