// Points of curves and of store surfaces, without the scale factor.
#pragma once

#include <limits>

#include "foundation/space/vec.hpp"
#include "surface/shapes/curve.hpp"
#include "surface/store/store_surface.hpp"

namespace fravel::surface {

/// The point of a simple curve; a type that has no evaluation is fatal.
[[nodiscard]] Vec3d crbxyz(const SimpleCurve& curve, double t);

/// The parameter range of a simple curve: its own for types 5 and 9, else 0 to 1.
[[nodiscard]] Range prmsmp(const SimpleCurve& curve);

/// The point of an arc, a segment or a composite curve.
[[nodiscard]] Vec3d evcrb(const SurfaceStore& store, StoreBlock curve, double t);

/// The point of an arc at an angle in radians.
[[nodiscard]] Vec3d evarc(const SurfaceStore& store, StoreBlock arc, double angle);

/// The point at a fraction of a segment, whatever its range.
[[nodiscard]] Vec3d evsegm(const SurfaceStore& store, StoreBlock segment, double fraction);

/// The point of a composite curve; a parameter beyond its end is fatal.
[[nodiscard]] Vec3d evccmp(const SurfaceStore& store, StoreBlock composite, double t);

/// The point with a frame block applied to it.
[[nodiscard]] Vec3d trfrep(const SurfaceStore& store, StoreBlock frame, Vec3d point);

/// What one point of a surface of revolution leaves for the next on the same surface.
struct RevolutionCache {
    double u = std::numeric_limits<double>::quiet_NaN();
    Vec3d generatrix_point;  ///< At u, in the frame of the axis.
    double v = std::numeric_limits<double>::quiet_NaN();
    Vec2d turn;  ///< The cosine and the sine of v.
};

/// The point of a store surface.
[[nodiscard]] Vec3d evsurf(const StoreSurface& surface, double u, double v, RevolutionCache& cache);

/// `evsurf`; fatal when the surface is of another type.
[[nodiscard]] Vec3d evsrfc(const StoreSurface& surface, EntityType type, double u, double v,
                           RevolutionCache& cache);

/// The point of a ruled surface; u and v run from 0 to 1.
[[nodiscard]] Vec3d evregl(const StoreSurface& surface, double u, double v);

/// The generatrix's point at u, turned about the axis by v radians.
[[nodiscard]] Vec3d evrevo(const StoreSurface& surface, double u, double v, RevolutionCache& cache);

}  // namespace fravel::surface
