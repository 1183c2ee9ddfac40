// Entities of a surface file (docs/surface-file.md) as text. A file is their sum:
//
//     write_file(name, nurbs_text(nurbs_sphere({}, 10)) +
//                          uv_polyline_text(uv_rectangle({0.1, 0.2}, {0.6, 0.7})));
//
// Every number has the digits that read back exactly.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/space/vec.hpp"
#include "tests/kit/shapes.hpp"

namespace fravel::kit {

[[nodiscard]] std::string header_text(int nu, int nv, int type, double value = 0);

/// One line of reals.
[[nodiscard]] std::string values_text(std::initializer_list<double> values);

/// One line for each point.
[[nodiscard]] std::string points_text(const std::vector<Vec3d>& points);

// Curves.

/// The corners of a rectangle, counter-clockwise and closed.
[[nodiscard]] std::vector<Vec2d> uv_rectangle(Vec2d low, Vec2d high);

[[nodiscard]] std::string uv_polyline_text(const std::vector<Vec2d>& points);  ///< Type 2.
[[nodiscard]] std::string polyline_text(const std::vector<Vec3d>& points);     ///< Type 22.
[[nodiscard]] std::string bezier_curve_text(const std::vector<Vec3d>& poles);  ///< Type 6.

/// Type 27, with the range 0 to 1.
[[nodiscard]] std::string segment_text(Vec3d from, Vec3d to);

/// The points centre + radius * (cos t * x_axis + sin t * y_axis), for t from `from` to `to`.
struct Arc {
    Vec3d centre;
    double radius = 1;
    double from = 0;
    double to = 0;
    Vec3d x_axis{1, 0, 0};
    Vec3d y_axis{0, 1, 0};

    [[nodiscard]] Vec3d at(double angle) const;
};

[[nodiscard]] std::string arc_text(const Arc& arc);  ///< Type 14.

/// Type 15, from the texts of its members.
[[nodiscard]] std::string composite_text(const std::vector<std::string>& members);

// Surfaces, and with nv = 1 the curves of the same layout. Trimming curves follow.

/// Type 9; rational when a weight is not 1.
[[nodiscard]] std::string nurbs_text(const Nurbs& nurbs, double value = 0);

/// Type 1, 2 or 6 from Bezier poles; type 4 from `in_power_basis` of them.
[[nodiscard]] std::string patch_text(int type, const PoleGrid& patch, double value = 0);

/// Type 8 or 20: a Bezier patch cut into a grid of patches of type 2 or 4. In proportion, a
/// breakpoint is a parameter of the whole patch. Along the u breakpoints runs its slow index in
/// type 8 and its fast index in type 20, as a trimming curve sees them.
[[nodiscard]] std::string grid_text(int type, int patch_type, const PoleGrid& bezier,
                                    const std::vector<double>& u_breakpoints,
                                    const std::vector<double>& v_breakpoints, double value = 0);

/// Type 11: the text of a generatrix, turned about the axis from one angle to another.
[[nodiscard]] std::string revolution_text(Vec3d axis_point, Vec3d axis_direction, double from,
                                          double to, const std::string& generatrix,
                                          double value = 0);

/// The text of a curve, and the stretch of its parameter that is used.
struct Guide {
    std::string curve;
    double from = 0;
    double to = 1;
};

/// Type 13.
[[nodiscard]] std::string ruled_text(const Guide& first, const Guide& second, double value = 0);

/// Type 17, over 0 to 1 in both parameters; u follows the curves' own parameters.
[[nodiscard]] std::string ruled_points_text(const std::string& first, const std::string& second,
                                            double value = 0);

/// Type 18, over 0 to 1 in both parameters.
[[nodiscard]] std::string tabulated_text(const std::string& curve, Vec3d sweep, double value = 0);

/// Type 16.
[[nodiscard]] std::string plane_text(Vec3d origin, Vec3d along_u, Vec3d along_v, double value = 0);

/// Type 10 with one contour; the corners do not repeat the first.
[[nodiscard]] std::string face_text(const std::vector<Vec3d>& corners, double value = 0);

/// Type 41.
[[nodiscard]] std::string polygons_text(const std::vector<std::vector<Vec3d>>& polygons,
                                        double value = 0);

// Control records. Their nv is 2, so that none is taken for a curve of the surface before it.

[[nodiscard]] std::string unit_text(double scale);                        ///< Type 100.
[[nodiscard]] std::string offset_text(double distance);                   ///< Type 110.
[[nodiscard]] std::string offset_text(double distance, Vec3d reference);  ///< Type 111.

}  // namespace fravel::kit
