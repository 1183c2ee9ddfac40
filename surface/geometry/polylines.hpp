// Lists of polylines with separators between them.
#pragma once

#include <span>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::surface {

/// Points in space, or (u, v) in x and y. An entry for which `is_separator` holds parts two
/// polylines.
using ContourPoints = std::vector<Vec3>;

/// Drops the points that lie within the tolerance of the chord between the points kept. Separators,
/// their neighbours, sharp turns and at least every twentieth point stay.
[[nodiscard]] ContourPoints simpol(std::span<const Vec3> points, double tolerance);

/// As `simpol` for one polyline, with no regard for sharp turns.
[[nodiscard]] Polyline3 drop_needless_points(std::span<const Vec3> points, double tolerance);

/// Chains the polylines: each one not yet used is continued at its last point by the nearest free
/// end, while that lies nearer than the tolerance (as |dx| + |dy| + |dz|). A chain of several that
/// returns to its start is closed exactly. A `separator` follows every chain; none comes first.
[[nodiscard]] ContourPoints chnpol(std::span<const Vec3> points, double tolerance);

}  // namespace fravel::surface
