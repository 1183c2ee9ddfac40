// The entities of a surface file (docs/surface-file.md).
#pragma once

#include <cstdint>

namespace fravel::surface {

/// The type code of an entity. A header may hold any other number.
enum class EntityType : std::int32_t {
    BezierPoles = 1,
    BezierPatch = 2,  ///< As a trimming curve: a (u,v) polyline.
    PowerPatch = 4,
    PowerCurveRange = 5,
    BezierCurve = 6,
    SplinePatchGrid = 8,
    NurbsEntity = 9,
    PlanarFace = 10,
    RevolutionSurface = 11,
    PowerPatchRange = 12,
    RuledSurface = 13,
    ArcCurve = 14,
    CompositeCurve = 15,
    ParametricPlane = 16,
    RuledPointSurface = 17,
    TabulatedCylinder = 18,
    PatchworkSurface = 20,
    CurveGroup = 21,
    Polyline3d = 22,
    LineSegment = 27,
    FaceGroup = 40,
    PolygonList = 41,
    UnitRecord = 100,
    OffsetRecord = 110,
    OffsetPointRecord = 111,
    SkipBlock = 200,
};

/// The number that files and messages show.
[[nodiscard]] constexpr int code_of(EntityType type) {
    return static_cast<int>(type);
}

/// Whether the poles of a patch or curve of this type are weighed by Bernstein polynomials.
[[nodiscard]] constexpr bool is_bezier(EntityType type) {
    return type == EntityType::BezierPoles || type == EntityType::BezierPatch ||
           type == EntityType::BezierCurve;
}

/// The first line of an entity.
struct EntityHeader {
    int nu = 1;  ///< Points, poles or members of a curve; poles, patches or a mode of a surface.
    int nv = 1;  ///< 1 for a curve; 0 too, where the header is taken as written.
    EntityType type{};
    float value = 0;  ///< The allowance of a surface.

    /// Whether the entity belongs to the surface before it, as a trimming curve or a contour.
    [[nodiscard]] constexpr bool is_curve() const {
        return nv <= 1 && type != EntityType::SplinePatchGrid &&
               type != EntityType::PatchworkSurface;
    }

    /// The header of a curve that is known to lie in space, where types 1 and 2 are Bezier curves.
    [[nodiscard]] constexpr EntityHeader in_space() const {
        return {nu, nv, is_bezier(type) ? EntityType::BezierCurve : type, value};
    }
};

}  // namespace fravel::surface
