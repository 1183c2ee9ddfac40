/*
 * Tells inside from outside with a vertical ray through an index of the segments. `sensco` builds
 * on that: it asks `contains` about points just to the left of the contour and takes the majority.
 */
#include "programs/flatfin/contour/polygon.hpp"

#include <algorithm>

#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"
#include "support/maths/vertical_rays.hpp"

namespace fravel::flatfin {

using support::grazes;
using support::ray_nudge;
using support::VerticalRays;

bool IndexedPolygon::contains(Vec2 point) const {
    if (contour_.size() < 3) return false;
    double x = point.x;
    std::size_t next_vertex = 0;
    // `next_vertex` lets each vertex push the ray aside at most once, so the search comes to an
    // end.
    const auto nudges = [&](std::size_t vertex) {
        if (vertex < next_vertex || !grazes(x, contour_[vertex])) return false;
        next_vertex = vertex + 1;
        return true;
    };
    while (segments_.any_in(vertical_strip(x, ray_nudge), nudges)) x += ray_nudge;
    // The last point starts no segment, so the index does not offer it.
    if (grazes(x, contour_.back())) x += ray_nudge;

    VerticalRays rays({x, point.y});
    segments_.for_each_in(vertical_strip(x, ray_nudge),
                          [&](std::size_t i) { rays.cross(segment_of(contour_, i)); });
    return rays.enclosed();
}

Orientation sensco(std::span<const Vec2> contour, double sample_offset) {
    constexpr std::size_t most_sampled_in_full = 50;
    constexpr double short_segment = 0.02;
    if (contour.empty()) return Orientation::counter_clockwise;

    const double offset = std::clamp(0.1 * sample_offset, 0.1, 1.0);
    const std::size_t stride = contour.size() <= most_sampled_in_full ? 1 : contour.size() / 10;
    const IndexedPolygon polygon(contour);
    std::ptrdiff_t lead_of_inside = 0;
    for (std::size_t i = 0; i + 1 < contour.size(); i += stride) {
        // An upper bound on the votes to come. With 200 points the stride is 20; after six votes
        // for inside, the lead of 6 at point 120 exceeds the bound of 5 and the count stops.
        const auto votes_left = static_cast<std::ptrdiff_t>((contour.size() - i) / stride + 1);
        if (std::abs(lead_of_inside) > votes_left) break;
        if (agree(contour[i], contour[i + 1], short_segment)) continue;
        if (const auto moved = decseg(Side::left, {contour[i], contour[i + 1]}, offset)) {
            lead_of_inside += polygon.contains(moved->at(0.5)) ? 1 : -1;
        }
    }
    // A tie, or no vote at all, gives clockwise.
    return lead_of_inside > 0 ? Orientation::counter_clockwise : Orientation::clockwise;
}

}  // namespace fravel::flatfin
