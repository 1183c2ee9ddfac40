// The lines along which a surface is cut into pieces. Spans over which it is small and smooth are
// merged, so that thousands of tiny patches do not become thousands of pieces.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "surface/evaluation/calpo.hpp"

namespace fravel::surfprep {

using surface::BreakpointLists;

/// Of a spline patch grid: all its breakpoints.
[[nodiscard]] inline const BreakpointLists& extbsp(const surface::Patchwork& grid) {
    return grid.breakpoints;
}

/// Of a ruled surface: those of its generatrices, and the two ends of a range across them.
[[nodiscard]] BreakpointLists extreg(std::vector<float> along, surface::Range across);

/// Of the current patchwork, with at most `parmiss` skipped in a row; all of them for 1.
[[nodiscard]] BreakpointLists extmis(surface::CurrentSurface& surface, int parmiss);

/// Of the current NURBS surface: its reduced knots, or `extsim` of them for a `parnurbs` below 1.
[[nodiscard]] BreakpointLists extnoe(surface::CurrentSurface& surface, int parnurbs);

/// Reduce the breakpoints of the current patchwork in u, and in v.
[[nodiscard]] std::vector<float> redbku(surface::CurrentSurface& surface, int limit);
[[nodiscard]] std::vector<float> redbkv(surface::CurrentSurface& surface, int limit);

/// Reduce the inner knots of the current NURBS surface in u, and in v.
[[nodiscard]] std::vector<float> rednu(surface::CurrentSurface& surface, int limit);
[[nodiscard]] std::vector<float> rednv(surface::CurrentSurface& surface, int limit);

/// The ends and the multiple knots, and of the single ones each that follows `skipped` others.
[[nodiscard]] std::vector<float> extsim(const surface::NurbsDirection& direction, int skipped);

/// Every breakpoint at that step and the last; only the ends of a list not much longer than it.
[[nodiscard]] std::vector<float> espbk(std::span<const float> breakpoints, std::size_t step);

/// The breakpoints, with those closer than 0.0002 to a neighbour moved away where there is room.
[[nodiscard]] std::vector<float> sepbk(std::vector<float> breakpoints);

}  // namespace fravel::surfprep
