#include "programs/flatfin/contour/polygon.hpp"

#include <algorithm>

#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {
namespace {

/// The abscissa moved off those of the vertices, so that no ray passes through one.
double off_the_vertices(double x, std::span<const Vec2> contours) {
    constexpr double nudge = 0.001;
    for (const Vec2 entry : contours) {
        if (std::abs(x - entry.x) < nudge && !is_separator(entry)) x += nudge;
    }
    return x;
}

bool is_enclosed(Vec2d point, std::span<const Vec2> contours) {
    bool odd_above = false;
    bool odd_below = false;
    for (std::size_t i = 1; i < contours.size(); ++i) {
        const Vec2d from = contours[i - 1];
        const Vec2d to = contours[i];
        if ((from.x < point.x) == (to.x < point.x)) continue;
        if (is_separator(from) || is_separator(to)) continue;

        const double y = from.y + (to.y - from.y) * (point.x - from.x) / (to.x - from.x);
        odd_above ^= point.y < y;
        odd_below ^= point.y > y;
    }
    return odd_above && odd_below;
}

}  // namespace

bool ptdans(Vec2 point, std::span<const Vec2> contours, Locus locus) {
    if (contours.size() < 3) return false;
    const bool inside = is_enclosed({off_the_vertices(point.x, contours), point.y}, contours);
    return inside == (locus == Locus::inside);
}

Orientation sensco(std::span<const Vec2> contour, double sample_offset) {
    constexpr std::size_t most_sampled_in_full = 50;
    constexpr double short_segment = 0.02;
    if (contour.empty()) return Orientation::counter_clockwise;

    const double offset = std::clamp(0.1 * sample_offset, 0.1, 1.0);
    const std::size_t stride = contour.size() <= most_sampled_in_full ? 1 : contour.size() / 10;
    int lead_of_inside = 0;
    for (std::size_t i = 0; i + 1 < contour.size(); i += stride) {
        if (agree(contour[i], contour[i + 1], short_segment)) continue;
        if (const auto moved = decseg(Side::left, {contour[i], contour[i + 1]}, offset)) {
            lead_of_inside += ptdans(moved->at(0.5), contour) ? 1 : -1;
        }
    }
    return lead_of_inside > 0 ? Orientation::counter_clockwise : Orientation::clockwise;
}

}  // namespace fravel::flatfin
