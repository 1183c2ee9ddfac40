/*
 * Judges closeness in the plane with a rectangle laid along a segment, plus circles or plain
 * distances where the ends matter. The rectangle comes from one helper, which gives nothing for a
 * segment without direction, and its callers must allow for that. Contours are walked as pairs of
 * neighbouring points, and a pair that touches a separator is skipped, so the gap between two
 * contours is never taken for an edge. No state is kept between calls.
 */
#include "support/maths/proximity.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "support/maths/circles.hpp"
#include "support/maths/point_lists.hpp"
#include "support/maths/polygons.hpp"
#include "support/maths/primitives.hpp"

namespace fravel::support {
namespace {

/// A closed rectangle whose sides 0 and 2 run along the spine, on its left and on its right.
using Band = std::array<Vec2, 5>;

std::optional<Band> band_along(Segment2 spine, double half_width) {
    const auto left = decsgt(Side::left, spine, half_width);
    const auto right = decsgt(Side::right, spine, half_width);
    if (!left || !right) return std::nullopt;
    // The right side is listed backwards so that neighbouring entries are the sides in order. A
    // spine from (0,0) to (10,0) with half-width 2 gives (0,2), (10,2), (10,-2), (0,-2), (0,2).
    return Band{left->from, left->to, right->to, right->from, left->from};
}

bool enters(Segment2 edge, const Band& band) {
    // An edge that lies wholly inside crosses no side, so its first point is tested as well.
    return intsgt(edge, segment_of(band, 0)) || intsgt(edge, segment_of(band, 2)) ||
           ptdans(edge.from, band);
}

}  // namespace

std::vector<Vec2> intban(double radius, Segment2 segment, Segment2 spine) {
    constexpr double grazing = 0.001;
    const bool vertical = segment.from.x == segment.to.x;
    if (!vertical && segment.from.y != segment.to.y) return {};

    std::vector<Vec2> points;
    // A spine without direction has no rectangle, but the circles about its ends are still tried.
    if (const auto band = band_along(spine, radius)) {
        for (std::size_t side = 0; side + 1 < band->size(); ++side) {
            if (const auto point = intsgt(segment, segment_of(*band, side))) {
                points.push_back(*point);
            }
        }
    }
    for (const Vec2 end : {spine.from, spine.to}) {
        const auto aside = dpdroi(in_space(end), in_space(segment));
        // A line that barely touches the circle is left out: with radius 5, one at 4.9995 from the
        // centre is skipped and one at 4.99 is used.
        if (!aside || *aside >= radius - grazing) continue;
        const auto pair = vertical ? cerdro({end, radius}, AxisLine::vertical, segment.from.x)
                                   : cerdro({end, radius}, AxisLine::horizontal, segment.from.y);
        if (pair) points.insert(points.end(), pair->begin(), pair->end());
    }
    return points;
}

bool proxsg(Segment2 a, Segment2 b, double reach) {
    if (!box_around(a).overlaps(box_around(b), reach)) return false;

    bool abreast = false;
    for (const auto& [end, other] :
         {std::pair(a.from, b), std::pair(a.to, b), std::pair(b.from, a), std::pair(b.to, a)}) {
        const auto foot = prjsgt(end, other);
        if (foot && axis_distance(*foot, end) < reach) return true;
        if (distance(end, other.from) < reach || distance(end, other.to) < reach) return true;
        abreast = abreast || foot;
    }
    // Crossing segments can have all their ends far apart. With reach 1, (0,-10)-(0,10) and
    // (-10,0)-(10,0) pass every test above, and only the crossing at (0,0) shows that they meet.
    return abreast && intsgt(a, b);
}

std::optional<Vec2> ptproc(double tolerance, std::span<const Vec2> contour, Vec2 point,
                           double radius) {
    const double limit = radius - 1.2 * tolerance;
    for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
        const Segment2 edge = segment_of(contour, i);
        if (touches_separator(edge) || !box_around(edge).contains(point, radius)) continue;
        // Without a foot on the edge its first point stands in; the last point gets its turn as
        // the first of the following edge.
        const Vec2 nearest = prjsgt(point, edge).value_or(edge.from);
        if (distance(point, nearest) < limit) return nearest;
    }
    return std::nullopt;
}

BandTest sgproc(double radius, std::span<const Vec2> contour, Segment2 segment) {
    constexpr double play = 0.02;
    // The limit is 0.5 for a radius of 5 and stays at 1 from a radius of 10 upwards.
    if (length(segment.direction()) < std::min(0.1 * radius, 1.0)) return {};
    // `decsgt` uses only the size of its offset, so a negative half-width would open a band again:
    // a radius of 0.005 would give one of 0.015 instead of none.
    const auto band = band_along(segment, std::max(radius - play, 0.0));
    if (!band) return {};

    const Box2 band_box = box_of(*band);
    // Starts above pi/2, the widest angle `angsgt` gives, so the first measured angle replaces it.
    // Edges without an angle leave it as it is.
    double least_angle = BandTest::no_angle;
    for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
        const Segment2 edge = segment_of(contour, i);
        if (touches_separator(edge)) continue;
        if (band_box.overlaps(box_around(edge), play) && enters(edge, *band)) {
            return {true, least_angle};
        }
        const auto angle = angsgt(in_space(segment), in_space(edge));
        least_angle = std::min(least_angle, angle.value_or(BandTest::no_angle));
    }
    return {false, least_angle};
}

}  // namespace fravel::support
