// A hole is made part of its outer contour by a bridge that is walked once each way.
#pragma once

#include <optional>
#include <span>

#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {

/// The shortest perpendicular from a point of either polyline onto a segment of the other, or
/// `no_distance`.
[[nodiscard]] float distpp(std::span<const Vec2> a, std::span<const Vec2> b);

/// The least `distpp` between a hole and those of the contours that have more than two points.
[[nodiscard]] float distens(std::span<const Polyline> contours, std::span<const Vec2> hole);

/// The true distance between two polylines that do not cross, from vertex to vertex too.
[[nodiscard]] float least_gap(std::span<const Vec2> a, std::span<const Vec2> b);

struct Bridged {
    Polyline contour;
    std::optional<Segment2> bridge;  ///< None for a hole of fewer than two points.
};

/// Joins a closed hole to the closed contour on whose left it lies, where they come closest, as far
/// as samples of the contour tell that are a tenth of `spacing` apart, and at least 0.5.
[[nodiscard]] Bridged fustrou(std::span<const Vec2> contour, std::span<const Vec2> hole,
                              float spacing);

}  // namespace fravel::flatfin
