// How many grid lines a piece needs, judged from a coarse sample of it.
#pragma once

#include <functional>

#include "programs/facetmk/sampling/grid.hpp"
#include "programs/facetmk/settings.hpp"

namespace fravel::facetmk {

/// The initial sample, of 11 by 11 points. They all lie at the origin when one of them would pass
/// for a separator; before that, `check`, if any, is handed each of them.
[[nodiscard]] Grid echsrf(surface::CurrentSurface& surface, const surface::ParameterBox& box,
                          const std::function<void(Vec3d)>& check = {});

/// A row or a column of the initial sample.
struct SampleLine {
    double length = 0;
    double radius = 0;  ///< The smallest along it.
};

/// Which curve must keep to the precision.
enum class Chords {
    plain,              ///< The line itself.
    with_offset_radius  ///< The line 25 above it too, where the centre of a large tool runs.
};

/// The points that a line needs in the grid pass; 0 for a very short one.
[[nodiscard]] int nbptsf(SampleLine line, const Settings& settings, Chords chords);

/// The points that a line needs in the facet file; 0 for a very short one.
[[nodiscard]] int nbptfa(SampleLine line, double precifa);

/// Of the lines along u and of those along v.
using Lengths = PerDirection<double>;

struct Density {
    Lengths shortest;
    Lengths longest;
    Counts grid;   ///< With the offset radius.
    Counts plain;  ///< Without it.
    Counts facet;  ///< For the facet file; odd.

    /// Whether the piece is too narrow to be written at all.
    [[nodiscard]] bool is_negligible() const;
};

/// What the most demanding line of each direction asks for.
[[nodiscard]] Density density_of(const Grid& sample, const Settings& settings);

}  // namespace fravel::facetmk
