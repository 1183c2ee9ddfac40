/*
 * Classes an outline as level, upright plane or neither, passing over separators. The spread of
 * heights is judged first; an outline that is not level is then measured along the normal that
 * plan3p finds. That normal comes from plnorm, tried on successive points until one lies far
 * enough out of line.
 */
#include "programs/flatfin/slicer/flatness.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/space/separator.hpp"
#include "programs/flatfin/slicer/geometry.hpp"

namespace fravel::flatfin {
namespace {

constexpr double flat_within = 0.05;

/// How far the points reach along a direction, both ways.
struct Extent {
    // Starts inside out so that the first point sets both ends. With no point the size is 2e8,
    // which is neither level nor plane, and the top is -1e8.
    double low = 1e8;
    double high = -1e8;

    [[nodiscard]] double size() const { return std::abs(high - low); }
};

Extent extent_along(std::span<const Vec3> outline, Vec3d direction) {
    Extent extent;
    for (const Vec3 point : outline) {
        if (is_separator(point)) continue;
        extent.low = std::min(extent.low, dot(point, direction));
        extent.high = std::max(extent.high, dot(point, direction));
    }
    return extent;
}

bool is_vertical_plane(std::span<const Vec3> outline) {
    constexpr double most_lean = 0.1;
    const std::optional<Vec3d> normal = plan3p(outline);
    return normal && normal->z <= most_lean && extent_along(outline, *normal).size() <= flat_within;
}

}  // namespace

Flatness tstplan(std::span<const Vec3> outline) {
    const Extent heights = extent_along(outline, {0, 0, 1});
    const auto top = static_cast<float>(heights.high);
    if (heights.size() < flat_within) return {FlatnessClass::level, top};
    return {is_vertical_plane(outline) ? FlatnessClass::vertical_plane : FlatnessClass::other, top};
}

std::optional<Vec3d> plan3p(std::span<const Vec3> outline) {
    std::optional<Vec3> first;
    Vec3d sum;
    double count = 0;
    for (const Vec3 point : outline) {
        if (is_separator(point)) continue;
        if (!first) first = point;
        sum += point;
        ++count;
    }
    if (!first) return std::nullopt;

    // Nine records start the search at index 3, a single one at index 0; the maximum keeps the
    // subtraction from wrapping.
    for (const Vec3 third : outline.subspan(std::max<std::size_t>(outline.size() / 2, 1) - 1)) {
        if (is_separator(third)) continue;
        if (const std::optional<Vec3d> normal = plnorm(*first, sum / count, third)) return normal;
    }
    return std::nullopt;
}

std::optional<Vec3d> plnorm(Vec3d first, Vec3d second, Vec3d third) {
    constexpr double least_sine = 0.02;
    const std::optional<Vec3d> u = vecuni(first, second);
    const std::optional<Vec3d> v = vecuni(first, third);
    if (!u || !v) return std::nullopt;

    const Vec3d normal = vecprod(*u, *v);
    const double sine = length(normal);
    // The cross product of two unit vectors is as long as the sine of their angle, here about 1.1
    // degrees at the least.
    if (sine < least_sine) return std::nullopt;
    // The signed sine gives unit length and turns the normal upward in one division.
    return normal / (normal.z < 0 ? -sine : sine);
}

}  // namespace fravel::flatfin
