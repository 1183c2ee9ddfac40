// From the counts that a piece asks for to a grid whose cells are flat enough.
#pragma once

#include "programs/facetmk/sampling/density.hpp"
#include "programs/facetmk/sampling/grid.hpp"
#include "programs/facetmk/settings.hpp"

namespace fravel::facetmk {

/// How the grid pass writes a piece.
enum class Form {
    grid,     ///< A normal at every point.
    facettes  ///< Cells with one normal each, on the plain counts.
};

struct FormChoice {
    Form form = Form::grid;
    Counts counts;
};

/// Facettes for a piece that the offset radius would make far denser, or whose lines differ much in
/// length.
[[nodiscard]] FormChoice choose_form(const Density& density, const Settings& settings);

/// Divides the direction with the longer cells until they are as short as the other's, or 10 long.
[[nodiscard]] Counts with_even_cells(Counts counts, Lengths shortest);

/// dfac: the farthest that the fourth corner of a cell lies from the plane of the other three.
/// Tiny and upright cells do not count.
[[nodiscard]] double deviation_of(const Grid& grid);

struct RefinementGoal {
    double precision = 0;
    Lengths longest;  ///< Of the initial sample.
    bool debug_lines = false;
};

/// Raises the counts until the deviation is under the precision, but not beyond 195 or about one
/// line to the millimetre.
[[nodiscard]] Grid refined_grid(surface::CurrentSurface& surface, const surface::ParameterBox& box,
                                Counts counts, const RefinementGoal& goal);

}  // namespace fravel::facetmk
