/*
 * Passes a run's messages on to the console, the error log and info.dat, which stays open from
 * construction until `close`, while the two debug files exist only once `start_debugging` has run.
 */
#include "programs/surfprep/reports.hpp"

#include <string>

#include "support/run/trterror.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::surfprep {
namespace {

using platform::field_f;
using platform::field_i;
using platform::TextWriter;
using support::WriteMode;

TextWriter create_debug_file(std::string_view name) {
    TextWriter file = support::require_opensq(name, WriteMode::create);
    // The heading has the same column widths as the lines of `write_debug_point`: three of 10 and
    // one of 6.
    file.write_line(field_f(2, 10, 3), field_i(0, 10), field_i(0, 10), field_i(0, 6));
    return file;
}

}  // namespace

Reports::Reports() : info_(support::require_opensq("$FRVZONE/info.dat", WriteMode::append)) {}

void Reports::about_surface(std::string_view text) {
    const std::string line = platform::list_line(text, surface_count_);
    platform::console_line(line);
    info_.write_line(line);
}

void Reports::error(std::string_view text) {
    support::ecrerr(text);
    info_.write_list(text);
}

void Reports::start_debugging() {
    open_contours_ = create_debug_file("outil98.res");
    platform::console_list("  version test  ");
    drawn_contours_ = create_debug_file("outil97.res");
}

// Closing leaves the optionals filled, so `open_contours` and `drawn_contours` still return
// pointers afterwards; nothing may be written through them from then on.
void Reports::close() {
    info_.close();
    if (open_contours_) open_contours_->close();
    if (drawn_contours_) drawn_contours_->close();
}

void write_debug_point(TextWriter& file, Vec3 point, int decimals, int code) {
    file.write_line(field_f(point.x, 10, decimals), field_f(point.y, 10, decimals),
                    field_f(point.z, 10, decimals), field_i(code, 6));
}

}  // namespace fravel::surfprep
