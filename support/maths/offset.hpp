// The loops that a round cutter follows inside a pocket. Every contour is offset to its left, so a
// boundary runs counter-clockwise and an island clockwise. docs/decpol.md has the method
// and its tolerances.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "foundation/space/vec.hpp"
#include "support/maths/polygons.hpp"

namespace fravel::support {

enum class OffsetError {
    none = 0,
    table_full = 1,    ///< Too many points, pieces or loops.
    open_contour = 2,  ///< The ends of a contour lie 0.2 or more apart, or a point of it is absurd.
    not_closed = 3,    ///< The offset of one contour did not close at any distance tried.
    not_joined = 4,    ///< The offsets of several contours could not be joined.
};

struct PocketOffset {
    /// Closed loops, each followed by a separator; a single loop by none. After an error they are
    /// at most the offset of the other contours: nothing to cut along.
    std::vector<Vec2> points;
    OffsetError error = OffsetError::none;
};

/// The offset of a boundary and its islands, each followed by a separator. It is empty when the
/// offset of a boundary is. Where it does not close at `distance`, it is made up to 1.1 wider.
[[nodiscard]] PocketOffset decpol(double distance, std::span<const Vec2> contours);

struct OffsetLoops {
    std::vector<Polyline> loops;  ///< Closed; none after an error.
    OffsetError error = OffsetError::none;
};

/// The offset of one closed contour, at up to 1.05 more than `distance`. Given the orientation,
/// only points on the contour's left side are used.
[[nodiscard]] OffsetLoops decctr(std::optional<Orientation> orientation, double distance,
                                 std::span<const Vec2> contour);

/// Whether point `number` of a closed chain falls back within 0.05 of one of the segments before
/// it, looking `reach` points back. Its ends never do, nor a chain of fewer than five points.
[[nodiscard]] bool boucle(std::span<const Vec2> chain, std::size_t number, std::size_t reach);

/// Cuts closed loops where they cross and joins the pieces that bound the region inside the
/// counter-clockwise loops and outside the clockwise ones. A single loop is returned as it is.
[[nodiscard]] OffsetLoops asmctr(std::span<const Polyline> loops);

}  // namespace fravel::support
