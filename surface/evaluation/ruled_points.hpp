// Points of planes and of surfaces between two sampled curves.
#pragma once

#include "foundation/space/vec.hpp"
#include "surface/shapes/ruled.hpp"

namespace fravel::surface {

/// The point of a plane.
[[nodiscard]] constexpr Vec3d calp16(const ParametricPlane& plane, double u, double v) {
    return plane.origin + u * plane.u_direction + v * plane.v_direction;
}

/// How a parameter is looked up in a generatrix. Both ways find the same segment.
enum class GeneratrixSearch { in_order, by_halving };

/// `by_halving` when the parameters of both curves ascend without a separator.
[[nodiscard]] GeneratrixSearch fastest_search(const GeneratrixLists& lists);

/// How far a v lies from the first generatrix towards the second: 0 on the first, 1 on the second.
[[nodiscard]] double fraction_across(const GeneratrixLists& lists, double v);

/// The point between two generatrices, neither of them empty. u is brought into their ranges; where
/// no segment holds it, a curve gives its last point.
[[nodiscard]] Vec3d calp17(const GeneratrixLists& lists, double u, double v,
                           GeneratrixSearch search = GeneratrixSearch::in_order);

}  // namespace fravel::surface
