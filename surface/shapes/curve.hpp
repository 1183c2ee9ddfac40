// The curves that are kept outside the surface store.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "foundation/space/vec.hpp"
#include "surface/shapes/entity.hpp"
#include "surface/shapes/range.hpp"

namespace fravel::surface {

/// Most poles of a Bezier or power-basis curve, and of a patch in one direction.
inline constexpr int max_polynomial_poles = 441;

/// Highest degree of a NURBS curve or surface.
inline constexpr int max_nurbs_degree = 28;

/// A NURBS pole: four reals, as files hold them. The point is not multiplied by the weight.
struct WeightedPole {
    Vec3 point;
    float weight = 1;

    friend constexpr bool operator==(const WeightedPole&, const WeightedPole&) = default;
};

struct NurbsCurve {
    std::vector<WeightedPole> poles;
    int degree = 0;
    std::vector<float> knots;  ///< Ascending; as many as poles + degree + 1.
    bool rational = false;
    Range range;
};

/// A curve of type 1, 2, 4, 5, 6, 9 or 22. The type says which members hold it.
struct SimpleCurve {
    EntityType type{};
    Polyline3 points;          ///< Types 2 (u, v, 0) and 22.
    std::vector<Vec3d> poles;  ///< Types 1 and 6; the coefficients of types 4 and 5.
    Range range;               ///< Type 5.
    NurbsCurve nurbs;          ///< Type 9.
};

/// Whether the knots ascend and are as many as the poles and a supported degree need.
[[nodiscard]] bool knots_fit(std::span<const float> knots, int degree, int pole_count);

/// Makes the first and the last degree + 1 knots equal, so that the shape ends on its end poles.
/// Knots that begin exactly -3, -2, -1, 0 are meant as they stand and stay.
void clamp_end_knots(std::span<float> knots, int degree);

}  // namespace fravel::surface
