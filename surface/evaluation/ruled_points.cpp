/*
 * Finds points on surfaces spanned between two sampled curves: u picks a point on each curve by
 * linear interpolation between samples, and v blends the two. `fastest_search` tests whole curves,
 * so its answer is best obtained once and handed to `calp17` for many points.
 */
#include "surface/evaluation/ruled_points.hpp"

#include <algorithm>
#include <span>

#include "foundation/space/separator.hpp"

namespace fravel::surface {
namespace {

Vec3d generatrix_point(const Generatrix& curve, double t, GeneratrixSearch search) {
    t = std::min<double>(std::max<double>(t, curve.range.start), curve.range.end);
    std::span<const GeneratrixPoint> points = curve.points;
    if (search == GeneratrixSearch::by_halving) {
        const auto reached = std::ranges::lower_bound(points, t, {}, &GeneratrixPoint::t);
        // The segment that holds t ends at the point found, so the scan starts one earlier. With
        // samples at 0, 1 and 2, t = 1.5 finds 2 and starts at 1.
        if (reached != points.begin()) points = {reached - 1, points.end()};
    }
    const auto holds = [t](const GeneratrixPoint& from, const GeneratrixPoint& to) {
        return from.t <= t && t <= to.t && !is_separator(to.t);
    };
    const auto from = std::ranges::adjacent_find(points, holds);
    if (from == points.end()) return points.back().point;

    const GeneratrixPoint& to = from[1];
    const double span = double{to.t} - from->t;
    // Two samples with the same parameter form a segment of no length, which gives its first
    // point.
    return lerp(from->point, to.point, span > 0 ? (t - from->t) / span : 0);
}

bool ascends(const Generatrix& curve) {
    return std::ranges::is_sorted(curve.points, {}, &GeneratrixPoint::t) &&
           !is_separator(curve.points.back().t);
}

}  // namespace

GeneratrixSearch fastest_search(const GeneratrixLists& lists) {
    return ascends(lists.first) && ascends(lists.second) ? GeneratrixSearch::by_halving
                                                         : GeneratrixSearch::in_order;
}

double fraction_across(const GeneratrixLists& lists, double v) {
    const double width = lists.scales_v ? lists.across.span() : 1;
    // With a range 4 wide, v = 1 gives 0.25; without scaling v is already the fraction.
    return width != 0 ? v / width : 0;
}

Vec3d calp17(const GeneratrixLists& lists, double u, double v, GeneratrixSearch search) {
    const double second_u = lists.second_reversed ? lists.second.range.end - u : u;
    return lerp(generatrix_point(lists.first, u, search),
                generatrix_point(lists.second, second_u, search), fraction_across(lists, v));
}

}  // namespace fravel::surface
