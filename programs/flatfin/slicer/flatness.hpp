// Whether a surface is level or an upright plane, judged by its display outline.
#pragma once

#include <optional>
#include <span>

#include "foundation/space/vec.hpp"

namespace fravel::flatfin {

enum class FlatnessClass { other = 0, level = 1, vertical_plane = 2 };

struct Flatness {
    FlatnessClass kind = FlatnessClass::other;
    float top = 0;  ///< The highest point; far below every level when there is none.
};

/// Classes an outline, which may hold separators. Level and plane are judged within 0.05.
[[nodiscard]] Flatness tstplan(std::span<const Vec3> outline);

/// The upward unit normal of a plane through the first point of an outline, its centroid and a
/// point of its second half.
[[nodiscard]] std::optional<Vec3d> plan3p(std::span<const Vec3> outline);

/// The upward unit normal of the plane through three points, unless they are nearly in line.
[[nodiscard]] std::optional<Vec3d> plnorm(Vec3d first, Vec3d second, Vec3d third);

}  // namespace fravel::flatfin
