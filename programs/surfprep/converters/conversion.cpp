/*
 * Takes an entity's curves from the surface file to a closed, drawn contour that can be cut into
 * pieces. Each read resets `contour` and ends at the first header that is no curve, which goes
 * back to the caller because the file has moved past it. Closing keeps its outcome in `closing_`,
 * and drawing on the surface stores the resulting offset in `attributes_`. The surface must be
 * loaded before trimming curves are read, and `cut` needs a contour that has closed.
 */
#include "programs/surfprep/converters/conversion.hpp"

#include <cmath>

#include "foundation/space/box.hpp"
#include "programs/surfprep/trimming/sides.hpp"

namespace fravel::surfprep {
namespace {

using platform::TextReader;
using surface::ContourPoints;
using surface::ParameterBox;

/// The curve pass checks the points of a contour; this does as much for a surface without one.
void require_plausible(const TextReader& file, surface::CurrentSurface& surface,
                       const ParameterBox& box) {
    for (const double v : {0.0, 0.5, 1.0}) {
        for (const double u : {0.0, 0.5, 1.0}) {
            if (!is_plausible(surface.exact_point(box.u.at(u), box.v.at(v)))) {
                file.fail("before this line, a surface whose coordinates stay under a million");
            }
        }
    }
}

}  // namespace

surface::SurfaceAttributes exchanged(surface::SurfaceAttributes attributes) {
    attributes.offset = 0 - attributes.offset;  // No offset stays +0.
    if (!is_separator(attributes.reference)) attributes.reference = Vec3(-attributes.reference);
    return attributes;
}

NextHeader Conversion::read_trimming_curves(NextHeader (*read_header)(TextReader&)) {
    begin_contour();
    NextHeader header = read_header(file);
    for (; header && header->is_curve(); header = read_header(file)) {
        curves.calcon(file, *header, &surface, contour);
    }
    return header;
}

NextHeader Conversion::read_curves_in_space() {
    begin_contour();
    NextHeader header = surface::li15(file);
    for (; header && header->is_curve(); header = surface::li15(file)) {
        curves.calcr3(file, header->in_space(), contour);
    }
    return header;
}

Closing Conversion::close_trimming_contour(const ParameterBox& box) {
    closing_ = fercon(contour, &surface, reports);
    if (closing_ != Closing::nothing_left) {
        draw(contour, box, closing_ == Closing::failed ? Joining::off : Joining::on);
    }
    return closing_;
}

Closing Conversion::close_contour_in_space() {
    closing_ = fercon(contour, nullptr, reports);
    if (closing_ != Closing::nothing_left) display.ecrcon(contour, nullptr, Joining::on);
    return closing_;
}

bool Conversion::close_or_outline(const ParameterBox& box) {
    // A contour that was reset and got no curve holds one separator, so it is not closed, and
    // `closing_` keeps the `nothing_left` it started with. A failed closing also falls through to
    // the outline below.
    if (contour.size() > 2) close_trimming_contour(box);
    if (closing_ == Closing::closed || closing_ == Closing::closed_with_doubt) return true;

    require_plausible(file, surface, box);
    draw(cadpar(box, surface, curves.settings().chord_tolerance), box, Joining::off);
    contour.clear();
    return false;
}

void Conversion::draw(const ContourPoints& points, const ParameterBox& box, Joining joining) {
    surface::OffsetState& offset = surface.offset();
    // `offset` refers to the surface's own state, so what drawing changes there is copied back
    // afterwards. A second draw, such as the outline after a failed closing, then starts from that
    // result and not from the control records.
    offset = {attributes_.offset, attributes_.reference, box, box.centre()};
    display.ecrcon(points, &surface, joining);
    attributes_.offset = offset.distance;
    attributes_.reference = offset.reference;
}

void Conversion::cut(const surface::BreakpointLists& lines,
                     const std::function<void(CellPiece)>& write) {
    coupcel(contour, lines, surface, curves.settings().chord_tolerance, write);
}

void Conversion::begin_contour() {
    contour.assign(1, {contour_separator, contour_separator, contour_separator});
}

ParameterBox extent_of(const ContourPoints& contour) {
    Box2 box;
    for (const Vec3 entry : contour) {
        // A separator taken for a point would stretch the box far beyond the contour.
        if (!is_separator(entry)) box.include(entry.xy());
    }
    return {{box.x.min, box.x.max}, {box.y.min, box.y.max}};
}

surface::Range read_range(TextReader& file, std::string_view what) {
    surface::Range range;
    file.read(what, range.start, range.end);
    // The order in the file is kept, so `start` may exceed `end`; a caller that needs a rising
    // range applies `ascending`.
    if (!is_plausible(Vec2(range.start, range.end))) file.fail("parameters under a million");
    return range;
}

Vec3 read_vector(TextReader& file, std::string_view what) {
    Vec3d vector;
    file.read(what, vector.x, vector.y, vector.z);
    if (!is_plausible(vector)) file.fail("coordinates under a million");
    return Vec3(vector);
}

}  // namespace fravel::surfprep
