// What a program tells the curve pass.
#pragma once

#include <functional>

#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"
#include "surface/files/simple_curves.hpp"

namespace fravel::surface {

/// What the first coordinate of a trimming curve means on an arc turned about an axis. The values
/// are those of the option file; any other acts as `angle`.
enum class ArcMapping { fraction = 0, angle = 1, angle_from_start = 2 };

struct CurveSettings {
    double chord_tolerance = 0.005;
    bool trim_swap = false;  ///< The two coordinates of every trimming curve are exchanged.
    ArcMapping arc_mapping = ArcMapping::fraction;
    EndKnots end_knots = EndKnots::clamped;

    /// In a generatrix, the knot spans at the ends of a NURBS curve's range are taken whole.
    bool whole_end_spans = false;

    /// NURBS trimming curves are written (v, u), except on a single power-basis patch while this
    /// holds.
    bool power_carrier_reads_uv = true;

    /// Stops the run at a point in space that a list would take for a separator, before the point
    /// joins one. Without it only a point of a million or more is refused.
    std::function<void(Vec3d)> refuse_far_point;

    platform::TextWriter* messages = nullptr;  ///< The program's information file.
    platform::TextWriter* trace = nullptr;     ///< Takes the first samples of every piece.
};

}  // namespace fravel::surface
