#pragma once

#include <array>
#include <optional>

#include "surface/shapes/curve.hpp"
#include "surface/shapes/entity.hpp"
#include "surface/shapes/range.hpp"
#include "surface/store/srfalloc.hpp"

namespace fravel::surface {

/// A surface of revolution (type 11) or a ruled surface (type 13) with its curves, as `lisrfa` and
/// `chsurf` return it. It owns its store, so nothing is left to release.
struct StoreSurface {
    SurfaceStore store;
    StoreBlock block = 0;

    /// The generatrix or first curve, and the second curve, where they are no store curves.
    std::array<SimpleCurve, 2> simple_curves;

    [[nodiscard]] EntityType type() const;

    /// The angles of the generatrix, when this is an arc turned about an axis.
    [[nodiscard]] std::optional<Range> generatrix_arc() const;
};

struct SurfaceParameters {
    ParameterBox box;  ///< The angles of a surface of revolution may run backwards.
    float value = 0;   ///< The entity value.
};

/// What the evaluator takes for u and v (0 to 1 in both on a ruled surface), and the entity value.
[[nodiscard]] SurfaceParameters chprms(const StoreSurface& surface);

}  // namespace fravel::surface
