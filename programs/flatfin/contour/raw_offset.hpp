// The first half of the offset of one contour: the points that its loops will be made of.
#pragma once

#include <span>
#include <vector>

#include "programs/flatfin/contour/clearance.hpp"

namespace fravel::flatfin {

/// How much of the offset distance a clear point may lack: on moved segments, and on arcs' chords.
inline constexpr double segment_slack = 0.002;
inline constexpr double arc_slack = 0.012;

/// Every segment of a contour moved to its left, and the gaps between them filled: a closed curve
/// that runs along the true offset and, in between, through places too near to the contour.
struct RawOffset {
    enum class Origin : char {
        segment,
        arc,
        astray,  ///< Well within the offset distance of the contour.
    };

    Polyline points;
    std::vector<Origin> origins;  ///< Of each point.
};

/// A corner gets an arc when the cross product of the two offset vectors is below `-least_gap`.
[[nodiscard]] RawOffset raw_offset(std::span<const Vec2> contour, float offset, double least_gap);

/// Marks the points that are astray, except the ends of a segment that may come clear between them.
void mark_strays(RawOffset& raw, Clearance& clearance, float offset);

/// The vertices and the self-crossings of the curve that keep the offset distance: for each segment
/// in turn, where it meets the later ones, from the last of those back to the next.
[[nodiscard]] std::vector<Vec2> clear_crossings(const RawOffset& raw, Clearance& clearance,
                                                float offset);

}  // namespace fravel::flatfin
