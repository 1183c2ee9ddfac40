/*
 * Samples a curve at the current scale, sets up the calculation frame from the toolpath's axis
 * file and then converts the points in place from the CAD frame. The frame comes first because the
 * points are to be expressed in it. Separators between curves pass through unchanged.
 */
#include "programs/edgechain/files/licrbpt.hpp"

#include <limits>
#include <string>
#include <utility>

#include "foundation/frames/reperes.hpp"
#include "foundation/space/separator.hpp"
#include "programs/edgechain/failures.hpp"
#include "programs/edgechain/files/repenv.hpp"
#include "support/axes/litran.hpp"
#include "support/text/charfuns.hpp"
#include "support/text/fichfuns.hpp"
#include "support/tool/liunite.hpp"
#include "surface/curves/trtcrv.hpp"

namespace fravel::edgechain {
namespace {

void define_tool_frame(int toolpath, float scale) {
    // The first of the two files that exists decides: if it cannot be read the run fails, without
    // a try at the other. With neither, no frame is defined here.
    for (const std::string_view extension : {".tra", ".mul"}) {
        const std::string file = support::nomout(toolpath, extension);
        if (!support::exific(file)) continue;
        if (repenvf_define_scaled(foundation::FRAME_CALCUL, scale, file)) return;
        fail("Cannot read the axis system " + file);
    }
}

/// A point that passed for a separator would cut the curve without a word.
Vec3 in_range(Vec3 point) {
    if (!is_clear_of_separators(point)) {
        fail(
            "Curve coordinates out of range: a limit curve, scale included, must lie between "
            "-90000 and 90000 mm in x, y and z");
    }
    return point;
}

}  // namespace

surface::ContourPoints licrbpt(int toolpath, std::string_view curve_file) {
    constexpr double chord_tolerance = 0.01;
    constexpr std::size_t any_size = std::numeric_limits<std::size_t>::max();
    constexpr Vec3 end_of_curve{curve_separator, curve_separator, curve_separator};

    const float scale = support::echzon();
    auto [points, status] = surface::crbpts(scale, curve_file, any_size, chord_tolerance);
    // A bad status is fatal only if the file is there; a missing curve file is let through.
    if (status != surface::CurveFileStatus::ok && support::exific(curve_file)) {
        fail("Cannot open the curve file " + std::string(curve_file));
    }
    define_tool_frame(toolpath, scale);
    for (Vec3& entry : points) {
        if (entry == end_of_curve) continue;
        // Checked on both sides of the conversion, since the frame can carry a point that was in
        // range out of it.
        entry = in_range(support::trprep(in_range(entry), foundation::FRAME_CAD));
    }
    // A structured binding is not moved by a plain return, which would copy the list.
    return std::move(points);
}

}  // namespace fravel::edgechain
