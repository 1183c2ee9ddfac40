// What comes near a point or a segment. A contour may hold separators.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "foundation/space/segment.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::support {

/// Where a horizontal or vertical segment crosses the rectangle of half-width `radius` along
/// `spine`, then where its whole line crosses the circles about the spine's ends: at most 8 points.
/// None for a slanted segment.
[[nodiscard]] std::vector<Vec2> intban(double radius, Segment2 segment, Segment2 spine);

/// Whether two segments come within `reach`. From an end to its foot on the other segment the
/// distance is counted along the axes.
[[nodiscard]] bool proxsg(Segment2 a, Segment2 b, double reach);

/// The first point found on the contour that is nearer to `point` than `radius` - 1.2 `tolerance`.
[[nodiscard]] std::optional<Vec2> ptproc(double tolerance, std::span<const Vec2> contour,
                                         Vec2 point, double radius);

struct BandTest {
    static constexpr double no_angle = 100;

    bool meets_contour = false;

    /// The least angle between the segment and the contour's edges before the one that meets the
    /// band; nothing for a segment too short to test.
    std::optional<double> least_angle;
};

/// Whether the contour enters the rectangle of half-width `radius` - 0.02 along a segment. A
/// segment shorter than 1 and than a tenth of the radius passes untested.
[[nodiscard]] BandTest sgproc(double radius, std::span<const Vec2> contour, Segment2 segment);

}  // namespace fravel::support
