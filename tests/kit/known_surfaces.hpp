// One small surface of every entity type and form, with its true points and areas. None has any
// symmetry between its two parameters, so an exchange of u and v shows.
//
// A place on a surface is (s, t), both from 0 to 1: the fractions of the ranges of the first and of
// the second coordinate of its trimming polylines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::kit {

/// Closed polygons, the outer one first and counter-clockwise, the holes clockwise.
using Loops = std::vector<std::vector<Vec2d>>;

enum class Trimming {
    none,       ///< The whole square.
    with_hole,  ///< An off-centre pentagon (a polyline) around a round hole (a NURBS curve).
};

/// The limits in (s, t). The hole is a polygon of 720 sides.
[[nodiscard]] Loops limits_of(Trimming trimming);

/// By the even-odd rule.
[[nodiscard]] bool is_inside(const Loops& loops, Vec2d place);

/// The distance in (s, t) to the nearest loop.
[[nodiscard]] double distance_to(const Loops& loops, Vec2d place);

/// The sum of the signed areas.
[[nodiscard]] double area_of(const Loops& loops);

struct KnownSurface {
    /// How the limits follow the entity.
    enum class Limits {
        exchanged,  ///< Trimming curves; a NURBS one is written (b, a).
        as_drawn,   ///< Trimming curves, all written (a, b).
        plane,      ///< As `exchanged`, but even the whole square needs its curve.
        in_space,   ///< Contours in space.
        none,       ///< The entity holds them: it cannot be trimmed.
    };

    std::string name;  ///< Fit for the name of a test.
    int type = 0;
    std::string entity;  ///< Without its limits. The value in its header is `known_value`.
    std::function<Vec3d(Vec2d place)> point;
    Vec2d low{0, 0};   ///< The trimming coordinates of (0, 0).
    Vec2d high{1, 1};  ///< Those of (1, 1).
    Limits limits = Limits::exchanged;
    double offset_side = 1;  ///< A positive offset lies towards this times dP/ds x dP/dt.

    [[nodiscard]] bool can_be_trimmed() const { return limits != Limits::none; }

    /// Whether it goes to fplan.res; such a surface takes no offset.
    [[nodiscard]] bool is_planar() const { return limits >= Limits::plane; }

    /// The entity and its limits.
    [[nodiscard]] std::string text(Trimming trimming) const;

    /// The unit normal on the side of a positive offset.
    [[nodiscard]] Vec3d normal(Vec2d place) const;

    /// The place of the foot of a point that lies near the surface; it may be a little outside the
    /// square.
    [[nodiscard]] Vec2d place_of(Vec3d near) const;

    /// The distance of such a point from the surface, positive on the side of `normal`.
    [[nodiscard]] double height_of(Vec3d near) const;

    /// The area in space inside the loops, on the surface offset by that distance.
    [[nodiscard]] double area(const Loops& loops, double offset = 0) const;
};

inline constexpr double known_value = 0.25;

/// They measure 30 to 80 millimetres, and bend with radii of 10 or more.
[[nodiscard]] std::vector<KnownSurface> known_surfaces();

/// The one of that name.
[[nodiscard]] KnownSurface known_surface(const std::string& name);

}  // namespace fravel::kit
