// Known shapes, and their points as a textbook computes them: independent of the surface library.
// `surface_text.hpp` writes them as entities of a surface file.
#pragma once

#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::kit {

struct Pole {
    Vec3d point;
    double weight = 1;
};

/// A NURBS surface, or a curve when `nv` is 1. The knots bound its range.
struct Nurbs {
    int nu = 0;
    int nv = 1;
    int degree_u = 0;
    int degree_v = 0;
    std::vector<Pole> poles;  ///< u runs fastest.
    std::vector<double> knots_u;
    std::vector<double> knots_v{0, 1};
};

/// Searches both spans and computes both bases anew at every point.
[[nodiscard]] Vec3d textbook_point(const Nurbs& nurbs, double u, double v = 0);

/// Knots from 0 to 1 in equal spans, those at the ends repeated.
[[nodiscard]] std::vector<double> even_knots(int pole_count, int degree);

/// An exact arc in a level plane, between two angles in radians; its parameter runs from 0 to 1.
[[nodiscard]] Nurbs nurbs_arc(Vec3d centre, double radius, double from, double to);
[[nodiscard]] Nurbs nurbs_circle(Vec3d centre, double radius);

/// A curve of degree 1 through the points; its parameter runs from 0 to 1.
[[nodiscard]] Nurbs nurbs_polyline(const std::vector<Vec3d>& points);

/// The curve with x and y exchanged, as most carriers want their NURBS trimming curves.
[[nodiscard]] Nurbs exchanged(Nurbs curve);

/// A profile drawn as (radius, height), turned about the vertical through `centre`. u goes round,
/// counter-clockwise from +x, and v follows the profile; both run from 0 to 1. In the four shapes
/// below, Pu x Pv points outwards.
[[nodiscard]] Nurbs revolved(const Nurbs& profile, Vec3d centre);
[[nodiscard]] Nurbs nurbs_sphere(Vec3d centre, double radius);
[[nodiscard]] Nurbs nurbs_cylinder(Vec3d foot, double radius, double height);
[[nodiscard]] Nurbs nurbs_cone(Vec3d foot, double bottom_radius, double top_radius, double height);
[[nodiscard]] Nurbs nurbs_torus(Vec3d centre, double ring_radius, double tube_radius);

/// The points origin + u * along_u + v * along_v, for u and v from 0 to 1.
[[nodiscard]] Nurbs nurbs_plane(Vec3d origin, Vec3d along_u, Vec3d along_v);

/// Rolling ground without any symmetry, whose x is exactly size.x * u and whose y is size.y * v.
/// Its poles lie within size.z of z = 0.
[[nodiscard]] Nurbs nurbs_hills(int nu, int nv, int degree_u, int degree_v, Vec3d size);

/// The poles or coefficients of one polynomial patch, or of a curve when `nv` is 1.
struct PoleGrid {
    int nu = 0;
    int nv = 1;
    std::vector<Vec3d> poles;  ///< The index along nu runs fastest.
};

/// From the Bernstein polynomials; `fast` runs along nu and `slow` along nv.
[[nodiscard]] Vec3d bezier_point(const PoleGrid& patch, double fast, double slow = 0);

/// The coefficients of the same patch in the power basis.
[[nodiscard]] PoleGrid in_power_basis(const PoleGrid& bezier);

/// The power-basis coefficients of the same patch when its parameters run over the ranges (from,
/// to), `fast` along nu and `slow` along nv, instead of from 0 to 1.
[[nodiscard]] PoleGrid over_ranges(const PoleGrid& powers, Vec2d fast, Vec2d slow);

/// `nurbs_hills` as one Bezier patch, moved to `corner`.
[[nodiscard]] PoleGrid bezier_hills(int nu, int nv, Vec3d size, Vec3d corner = {});

/// The part of a Bezier patch between two corners (fast, slow), as a patch of its own: grids of
/// such parts join exactly.
[[nodiscard]] PoleGrid sub_patch(const PoleGrid& bezier, Vec2d from, Vec2d to);

}  // namespace fravel::kit
