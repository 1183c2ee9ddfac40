// Straight lines of the parameter plane, as polylines that follow the surface.
#pragma once

#include "foundation/space/segment.hpp"
#include "surface/evaluation/calpo.hpp"
#include "surface/geometry/polylines.hpp"

namespace fravel::surfprep {

/// The point in space by which a line is measured: on the surface itself, not on its offset.
[[nodiscard]] inline Vec3 ptcel(Vec2d parameters, surface::CurrentSurface& surface) {
    return surface.calpo(parameters.x, parameters.y);
}

/// Evenly spaced points of the segment, both ends among them: as many as the chord tolerance needs.
[[nodiscard]] Polyline echseg(Segment2 segment, surface::CurrentSurface& surface, double tolerance);

/// The four sides of a box, counter-clockwise, with a `contour_separator` around each.
[[nodiscard]] surface::ContourPoints cadpar(const surface::ParameterBox& box,
                                            surface::CurrentSurface& surface, double tolerance);

}  // namespace fravel::surfprep
