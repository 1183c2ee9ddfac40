/*
 * Writes lines of points as fixed-width text, three coordinates and a code per record, with a
 * pen-up record after each polyline. SampleListing keeps its own file open and takes every row and
 * column of a coarse sample, while lstiso samples the surface anew, simplifies each line and
 * writes to its caller's file.
 */
#include "programs/facetmk/output/listing.hpp"

#include <algorithm>

#include "foundation/space/separator.hpp"
#include "support/text/fichfuns.hpp"
#include "surface/geometry/polylines.hpp"

namespace fravel::facetmk {
namespace {

using platform::field_f;
using platform::field_i;

void write_line(platform::TextWriter& file, Vec3 point, int decimals, int code) {
    file.write_line(field_f(point.x, 10, decimals), field_f(point.y, 10, decimals),
                    field_f(point.z, 10, decimals), field_i(code, 6));
}

void write_polyline(platform::TextWriter& file, const Polyline3& points, int code) {
    constexpr int pen_up = 9999;
    for (const Vec3& point : points) write_line(file, point, 3, code);
    // Without this record nothing would part the polyline from the next one, since all points
    // carry the same code.
    write_line(file, {separator, separator, separator}, 2, pen_up);
}

}  // namespace

SampleListing::SampleListing()
    : file_(support::require_opensq("outil1.res", support::WriteMode::create)) {
    file_.write_line(field_f(2, 10, 3), field_i(0, 10), field_i(0, 10), field_i(0, 6));
}

void SampleListing::write(const Grid& sample) {
    constexpr int sample_code = -1003;
    for (int j = 0; j < sample.nv(); ++j) write_polyline(file_, sample.row(j), sample_code);
    for (int i = 0; i < sample.nu(); ++i) write_polyline(file_, sample.column(i), sample_code);
}

void lstiso(surface::CurrentSurface& surface, const surface::ParameterBox& box,
            PerDirection<float> spaces, Counts chords, IsoListing listing,
            platform::TextWriter& file) {
    constexpr int iso_code = 800;
    constexpr double tolerance = 0.02;
    // The cast drops the fraction before the minimum applies. For 10 spaces a full listing has 11
    // lines and a reduced one 1 + 3 = 4; for 4 spaces the reduced one has 1 + 2 = 3.
    const auto line_count = [listing](float given) {
        const bool reduced = listing == IsoListing::reduced;
        return 1 + std::max(static_cast<int>(reduced ? given / 3 : given), reduced ? 2 : 1);
    };
    // At least one chord means two points per line, the fewest that grduv accepts.
    const Grid rows(surface, box, {std::max(chords.u, 1) + 1, line_count(spaces.u)});
    for (int j = 0; j < rows.nv(); ++j) {
        write_polyline(file, surface::simpol(rows.row(j), tolerance), iso_code);
    }
    const Grid columns(surface, box, {line_count(spaces.v), std::max(chords.v, 1) + 1});
    for (int i = 0; i < columns.nu(); ++i) {
        write_polyline(file, surface::simpol(columns.column(i), tolerance), iso_code);
    }
}

}  // namespace fravel::facetmk
