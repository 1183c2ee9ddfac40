// Marker values in lists of points. An entry whose x is 90000 or more is no point: it separates
// two polylines. Which value is written depends on the list, and files keep it.
#pragma once

#include <cmath>

#include "foundation/space/vec.hpp"

namespace fravel {

inline constexpr float separator_threshold = 90000.0F;

inline constexpr float separator = 99999.0F;           ///< Pen up, in most lists.
inline constexpr float end_of_list = 99998.0F;         ///< Ends an entity's list in a side file.
inline constexpr float curve_separator = 100000.0F;    ///< After each curve of the curve pass.
inline constexpr float contour_separator = 999999.0F;  ///< Opens a list of trimming contours.
inline constexpr float limit_separator = 99999.99F;    ///< Between the limits of a trimmed piece.

[[nodiscard]] constexpr bool is_separator(double x) {
    return x >= separator_threshold;
}

[[nodiscard]] constexpr bool is_separator(Vec2d entry) {
    return is_separator(entry.x);
}

[[nodiscard]] constexpr bool is_separator(Vec3d entry) {
    return is_separator(entry.x);
}

/// No part reaches this far, in millimetres: such a value in an input is refused.
inline constexpr double absurd_coordinate = 1e6;

/// Whether a coordinate read from outside is worth working on. NaN is not.
[[nodiscard]] inline bool is_plausible(double coordinate) {
    return std::abs(coordinate) < absurd_coordinate;
}

[[nodiscard]] inline bool is_plausible(Vec2d point) {
    return is_plausible(point.x) && is_plausible(point.y);
}

[[nodiscard]] inline bool is_plausible(Vec3d point) {
    return is_plausible(point.xy()) && is_plausible(point.z);
}

/// How far a coordinate of a part may lie from the origin, in millimetres, at the zone's scale. A
/// list takes an entry whose x lies beyond for a separator, and a turn of the axes, which a reader
/// may make, brings any coordinate of either sign to x.
inline constexpr double farthest_part_coordinate = separator_threshold;

/// Whether a coordinate of a part keeps out of the separators' range. NaN does not.
[[nodiscard]] inline bool is_clear_of_separators(double coordinate) {
    return std::abs(coordinate) < farthest_part_coordinate;
}

/// Whether a point of a part keeps out of the separators' range, in every coordinate.
[[nodiscard]] inline bool is_clear_of_separators(Vec3d point) {
    return is_clear_of_separators(point.x) && is_clear_of_separators(point.y) &&
           is_clear_of_separators(point.z);
}

}  // namespace fravel
