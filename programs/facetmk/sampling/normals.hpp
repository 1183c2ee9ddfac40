// Normals from neighbouring points of the surface, so that an offset surface has them too.
#pragma once

#include <optional>

#include "foundation/space/vec.hpp"
#include "programs/facetmk/sampling/density.hpp"
#include "programs/facetmk/sampling/grid.hpp"

namespace fravel::facetmk {

/// A point with its normal: six reals, as the model holds them.
struct OrientedPoint {
    Vec3 point;
    Vec3 normal;
};

/// Into how many steps a normal's search divides each range: at least two to a cell, and five to
/// the millimetre (twenty on a line under 5 long).
[[nodiscard]] Counts pasnor(Counts counts, Lengths longest);

/// The normals of one pass over a piece: unit vectors whose z is not negative, and straight up
/// where the surface has none.
class Normals {
public:
    Normals(surface::CurrentSurface& surface, const surface::ParameterBox& box, Counts counts,
            Lengths longest);

    /// The point at (u, v) and its normal.
    [[nodiscard]] OrientedPoint norsrf(Vec2d at) const {
        return norsrf(at, surface_.exact_offset_point(at.x, at.y));
    }

    /// The same for a point that is known.
    [[nodiscard]] OrientedPoint norsrf(Vec2d at, Vec3d point) const;

private:
    /// The normal of the first point that has one, going diagonally away from a degenerate one.
    [[nodiscard]] Vec3d normal_nearby(Vec2d at) const;

    /// The normal from neighbours about a cell away.
    [[nodiscard]] std::optional<Vec3d> norsr2(Vec2d at) const;

    /// The steps that divide the two ranges into that many.
    [[nodiscard]] Vec2d steps_of(Counts divisors) const;

    surface::CurrentSurface& surface_;
    surface::ParameterBox box_;
    Counts counts_;
    Vec2d first_steps_;
};

}  // namespace fravel::facetmk
