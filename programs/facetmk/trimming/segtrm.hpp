// The limits of a trimmed piece against the lines of its grid, in the parameter plane.
#pragma once

#include <span>
#include <vector>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"
#include "programs/facetmk/sampling/density.hpp"
#include "programs/facetmk/sampling/grid.hpp"

namespace fravel::facetmk {

using GridLines = PerDirection<std::vector<float>>;

/// How near a limit point may lie to a grid line, in each parameter.
using Snap = PerDirection<float>;

/// About 0.001 mm along the longest lines, but no more than a thousandth of a narrow piece; always
/// enough to move a grid value.
[[nodiscard]] Snap snap_tolerances(const GridLines& lines, Lengths longest);

/// The limits with no point left on a grid line: one that is too near goes just above the line, or
/// just below the last line. Each line then crosses each closed limit an even number of times.
[[nodiscard]] Polyline snapped(std::span<const Vec2> limits, const GridLines& lines, Snap snap);

/// The stretches of one grid line that lie inside the limits, ascending.
using InsideStretches = std::vector<Interval>;

/// Everything that bounds a cell.
struct CellEdges {
    std::vector<Segment2> limits;
    PerDirection<std::vector<InsideStretches>> inside;  ///< On each line of one u, and of one v.
};

/// The segments of snapped limits and, by the even-odd rule, of the grid lines inside them.
[[nodiscard]] CellEdges segtrm(std::span<const Vec2> limits, const GridLines& lines, Snap snap);

/// Lines or cells from `first` up to, but without, `last`.
struct IndexRange {
    int first = 0;
    int last = 0;
};

/// The lines that lie strictly between two values, given in any order.
[[nodiscard]] IndexRange lines_between(std::span<const float> lines, float a, float b);

}  // namespace fravel::facetmk
