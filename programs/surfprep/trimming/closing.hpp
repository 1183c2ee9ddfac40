// Closing the polylines that the curve pass made of a surface's trimming curves or a face's
// contours. With a carrier the entries are its (u, v), and are compared as points in space.
#pragma once

#include <span>

#include "programs/surfprep/reports.hpp"
#include "surface/evaluation/calpo.hpp"
#include "surface/geometry/polylines.hpp"

namespace fravel::surfprep {

/// The two outcomes that are reported are also the values of field 4 in the surface base.
enum class Closing { nothing_left = 0, closed = 1, closed_with_doubt = 2, failed = 4 };

[[nodiscard]] constexpr bool is_reported(Closing closing) {
    return closing == Closing::closed_with_doubt || closing == Closing::failed;
}

/// Gives every end of a polyline a partner at exactly its place, by moving ends that nearly meet
/// and by appending straight joins over gaps of up to 10. The list begins and ends with a
/// separator; erased polylines become separators.
[[nodiscard]] Closing fercon(surface::ContourPoints& contour, surface::CurrentSurface* carrier,
                             Reports& reports);

/// Erases the polylines that are shorter than the tolerance; false when none is left.
[[nodiscard]] bool supcrt(surface::ContourPoints& contour, surface::CurrentSurface* carrier,
                          double tolerance);

/// Lists the contour in space in a debug file.
void dbgcon(platform::TextWriter& file, std::span<const Vec3> contour,
            surface::CurrentSurface* carrier);

}  // namespace fravel::surfprep
