#pragma once

#include <cstddef>
#include <vector>

#include "foundation/space/vec.hpp"
#include "surface/shapes/entity.hpp"
#include "surface/shapes/range.hpp"

namespace fravel::surface {

/// One polynomial patch: Bezier poles (types 1 and 2) or power-basis coefficients (type 4).
struct Patch {
    EntityType type = EntityType::BezierPatch;
    int first_count = 0;       ///< Poles along the first parameter.
    int second_count = 0;      ///< Poles along the second parameter.
    std::vector<Vec3d> poles;  ///< The index along the first parameter runs fastest.

    [[nodiscard]] Vec3d pole(int first, int second) const {
        return poles[static_cast<std::size_t>(second) * first_count + first];
    }
};

/// The patch of a grid that the evaluator has loaded.
using CurrentPatch = Patch;

/// The same surface with its two parameters exchanged.
[[nodiscard]] Patch transposed(const Patch& patch);

/// A bound on the absolute coordinates of the patch's points over the domain; infinite or NaN when
/// the poles are too large for one.
[[nodiscard]] double reach(const Patch& patch, const ParameterBox& domain);

}  // namespace fravel::surface
