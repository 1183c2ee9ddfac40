// Repairs of the small flaws that offsetting leaves in a loop, or would trip over.
#pragma once

#include <span>

#include "programs/flatfin/contour/point_list.hpp"

namespace fravel::flatfin {

/// The contour with the points of each short step backwards along a slanted edge put in order.
[[nodiscard]] Polyline without_zigzags(std::span<const Vec2> contour);

/// The closed contour with each short segment turned round whose neighbours cross. At such a
/// twisted tip the contour turns the wrong way, and its offset would have a gap.
[[nodiscard]] Polyline without_twists(Polyline contour);

/// Whether a loop is narrower than 0.1: in x, in y, or across its longest step. Separators are
/// skipped.
[[nodiscard]] bool is_tiny(std::span<const Vec2> loop);

/// The loops of one contour's offset, closed, without their curls and without the slivers.
[[nodiscard]] Loops cleaned_pieces(const Loops& offset);

/// Smoothed loops, closed and without their curls.
[[nodiscard]] Loops cleaned_loops(const Loops& smoothed);

}  // namespace fravel::flatfin
