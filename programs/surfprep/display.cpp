/*
 * Writes contours as records of three coordinates and a tag. The caller sets the entity with
 * begin_entity, passes its contours to ecrcon and finishes with end_entity. A contour is evaluated
 * on its carrier if it has one, chained if asked, thinned to a chord tolerance and then drawn. The
 * entity number tags the pen-up records and names the entity when a point is refused, so it has to
 * be set before drawing.
 */
#include "programs/surfprep/display.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "programs/surfprep/reports.hpp"
#include "support/run/far_part.hpp"
#include "support/run/require.hpp"

namespace fravel::surfprep {
namespace {

using support::require_ok;
using surface::ContourPoints;

constexpr std::string_view file_name = "$TMP/visu.new";

constexpr Vec3 pen_up{separator, separator, separator};
constexpr Vec3 end_mark{end_of_list, end_of_list, end_of_list};
constexpr int point_tag = 1;
constexpr int end_tag = 99999;

// The codes of the debug file.
constexpr int opening_code = 9999;
constexpr int pen_up_code = -1004;
constexpr int point_code = -1010;

}  // namespace

Display Display::crevisu(platform::TextWriter* debug) {
    auto file = foundation::fb_open_seq_f(file_name, foundation::OpenMode::create);
    return {require_ok(std::move(file), file_name, "create"), debug};
}

Display::Display(foundation::Unit file, platform::TextWriter* debug)
    : file_(std::move(file)), debug_(debug) {}

void Display::ecrcon(std::span<const Vec3> contour, surface::CurrentSurface* carrier,
                     Joining joining) {
    constexpr double joining_tolerance = 0.01;
    constexpr double chord_tolerance = 0.001;

    // A contour without a leading separator gets an opening line in the debug file; a leading
    // separator is dropped in draw without a trace.
    if (!contour.empty() && !is_separator(contour.front())) trace(pen_up, opening_code);
    // Owns the entries that contour views after a step. The right-hand side is complete before
    // points is replaced, so a step may read the old entries through contour.
    ContourPoints points;
    if (carrier != nullptr) {
        // The offset side has to be settled before evacon computes points of the offset surface.
        carrier->choose_offset_side();
        contour = points = evacon(contour, *carrier);
    }
    if (joining == Joining::on) contour = points = surface::chnpol(contour, joining_tolerance);
    draw(surface::simpol(contour, chord_tolerance));
}

void Display::require_clear(Vec3d point) const {
    support::require_clear_of_separators(
        "frvinit", kind_ == support::EntityKind::surface ? "Surface" : "Limit curve", entity_,
        point);
}

void Display::end_entity() {
    // Clears the flag as it tests it, so a second call without drawing in between writes nothing.
    if (!std::exchange(has_drawn_, false)) return;
    ecvisu(end_mark, end_tag);
    trace(pen_up, pen_up_code);
}

void Display::close() {
    // Looks at the error state left by earlier writes before closing, as the put calls in ecvisu
    // are not checked one by one.
    require_ok(file_.error(), file_name, "write");
    require_ok(fb_close(file_), file_name, "write");
}

ContourPoints Display::evacon(std::span<const Vec3> contour,
                              surface::CurrentSurface& carrier) const {
    ContourPoints points;
    points.reserve(contour.size());
    for (const Vec3 entry : contour) {
        if (is_separator(entry)) {
            points.push_back(pen_up);
        } else {
            const Vec3 point = carrier.calofs(entry.x, entry.y);
            require_clear(point);
            points.push_back(point);
        }
    }
    return points;
}

void Display::draw(std::span<const Vec3> points) {
    has_drawn_ = true;
    ecvisu(pen_up, entity_);
    // The pen-up record just written already starts the line, so a leading separator would only
    // double it.
    if (!points.empty() && is_separator(points.front())) points = points.subspan(1);
    for (const Vec3 point : points) {
        if (is_separator(point)) {
            ecvisu(pen_up, entity_);
            trace(pen_up, pen_up_code);
        } else {
            ecvisu(point, point_tag);
            trace(point, point_code);
        }
    }
}

void Display::ecvisu(Vec3 point, int tag) {
    // Opens the record that the next two calls fill; their order fixes its layout, coordinates
    // first and then the tag.
    require_ok(fb_write_next(file_), file_name, "write");
    fb_put_rn(file_, std::array{point.x, point.y, point.z});
    fb_put_i(file_, tag);
}

void Display::trace(Vec3 point, int code) {
    if (debug_ != nullptr) write_debug_point(*debug_, point, 3, code);
}

}  // namespace fravel::surfprep
