// The surfaces that are straight in one direction or both, outside the surface store.
#pragma once

#include <optional>
#include <vector>

#include "foundation/space/vec.hpp"
#include "surface/shapes/range.hpp"

namespace fravel::surface {

/// Type 16: the points origin + u * u_direction + v * v_direction.
struct ParametricPlane {
    Vec3 origin;
    Vec3 u_direction;
    Vec3 v_direction;
};

/// A point of a generatrix and its parameter: four reals, as files hold them. An entry whose `t`
/// is a separator value parts two polylines.
struct GeneratrixPoint {
    Vec3 point;
    float t = 0;
};

struct Generatrix {
    std::vector<GeneratrixPoint> points;
    Range range;
};

/// The lengths of the two generatrices, where the first coordinate of a trimming curve is a length
/// along them instead of a parameter.
struct GeneratrixLengths {
    float first = 1;
    float second = 1;
};

/// Type 17: the straight lines between two sampled curves. u runs along the curves, v from the
/// first to the second. The points already carry the scale factor.
struct GeneratrixLists {
    Generatrix first;
    Generatrix second;
    Range across;
    bool second_reversed = false;  ///< The second curve is taken at its range's end less u.
    bool scales_v = false;         ///< v reaches the second curve at `across.span()`, not at 1.
    std::optional<GeneratrixLengths> trim_lengths;  ///< For the curve pass, in parameter mode 2.
};

}  // namespace fravel::surface
