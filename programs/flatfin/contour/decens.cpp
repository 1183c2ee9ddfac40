/*
 * Offsets each contour on its own, then unites and smooths the pieces. A contour is put in order,
 * closed, offset and cleaned before its pieces join the common list. The first failure ends the
 * whole run and discards the pieces gathered so far.
 */
#include "programs/flatfin/contour/decens.hpp"

#include <utility>

#include "programs/flatfin/contour/cleaning.hpp"
#include "programs/flatfin/contour/decbou.hpp"
#include "programs/flatfin/contour/polygon.hpp"
#include "programs/flatfin/contour/primitives.hpp"
#include "programs/flatfin/contour/recarc.hpp"
#include "programs/flatfin/contour/unibou.hpp"
#include "support/run/trterror.hpp"

namespace fravel::flatfin {
namespace {

std::optional<Polyline> closed(Polyline contour) {
    constexpr double no_gap = 0.001;
    constexpr double widest_gap = 0.2;
    const float gap = dist2(contour.front(), contour.back());
    if (gap > widest_gap) return std::nullopt;
    // A gap of 0.05 is bridged by repeating the first point; one of 0.001 or less is left alone.
    // The repair of twists counts on a closed contour.
    if (gap > no_gap) contour.push_back(contour.front());
    return without_twists(std::move(contour));
}

Loops smoothed(Loops loops) {
    constexpr double tolerance = 0.01;
    constexpr double largest_radius = 500;
    for (Polyline& loop : loops) loop = genarc(recarc(loop, tolerance, largest_radius), tolerance);
    return loops;
}

}  // namespace

Offset decens(std::span<const Polyline> contours, float offset) {
    support::set_program_id("@(#)ch_obj2\t1.7 02/17/00");
    Loops pieces;
    // Shrinking loops cannot come to overlap: only a hole calls for a union.
    UnionMode mode = UnionMode::copy;
    for (const Polyline& points : contours) {
        if (points.size() <= 3) continue;
        const std::optional<Polyline> contour = closed(without_zigzags(points));
        if (!contour) return {.error = OffsetError::open_contour};
        // The mode changes at most once: after the first clockwise contour the orientation is no
        // longer tested.
        if (mode == UnionMode::copy && sensco(*contour, 0.1) == Orientation::clockwise) {
            mode = UnionMode::all_stay;
        }
        const std::optional<Loops> loops = decbou(*contour, offset);
        // Only a missing result is an error. An empty set of loops means that the contour was used
        // up, and the run goes on.
        if (!loops) return {.error = OffsetError::failed_offset};
        for (Polyline& piece : cleaned_pieces(*loops)) pieces.push_back(std::move(piece));
    }
    std::optional<Loops> united = unibou(std::move(pieces), mode);
    if (!united) return {.error = OffsetError::broken_union};
    // Smoothing makes new points, so curls are looked for once more.
    return {.loops = cleaned_loops(smoothed(std::move(*united)))};
}

}  // namespace fravel::flatfin
