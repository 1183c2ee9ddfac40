/*
 * Decides what lies inside contours by vertical rays from a point, and builds other answers on
 * that. The orientation comes from asking about points beside the segments, and an inner point
 * from trying a fixed pattern of places and keeping the enclosed one farthest from the edges.
 * Contours travel as one flat list, so loops over neighbouring entries must skip the separators.
 */
#include "support/maths/polygons.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/maths/point_lists.hpp"
#include "support/maths/primitives.hpp"
#include "support/maths/thinning.hpp"
#include "support/maths/vertical_rays.hpp"
#include "support/run/errfuns.hpp"

namespace fravel::support {
namespace {

double enclosed_area(std::span<const Vec2> contours) {
    double area = 0;
    for (const Polyline& contour : split_pieces(contours)) area += signed_area(contour);
    return area;
}

Box2 box_of_list(std::span<const Vec2> list) {
    Box2 box;
    for (const Vec2 entry : list) {
        if (!is_separator(entry)) box.include(entry);
    }
    return box;
}

double clearance_of(Vec2 point, std::span<const Vec2> contours) {
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < contours.size(); ++i) {
        const Segment2 edge = segment_of(contours, i);
        if (touches_separator(edge)) continue;
        // Without a foot the start of the edge stands in. The far end needs no test here, as it
        // starts the next edge of a closed contour.
        least = std::min(least, distance(point, prjsgt(point, edge).value_or(edge.from)));
    }
    return least;
}

/// Points of the box on rings about its middle, from the innermost ring out.
std::vector<Vec2> points_on_rings(const Box2& box) {
    constexpr int rings = 20;
    constexpr int degrees_apart = 5;
    constexpr double radians_per_degree = 3.14159 / 180;
    const Vec2d middle{box.x.middle(), box.y.middle()};
    const double innermost = 0.005 * std::max(box.x.size(), box.y.size());
    const double half_diagonal = std::hypot(box.x.size(), box.y.size()) / 2;

    std::vector<Vec2> points;
    for (int ring = 0; ring < rings; ++ring) {
        // A box of 60 by 80 gives an innermost radius of 0.4 and a half diagonal of 50, so the
        // radii run 0.4, 2.9, 5.4 and on to 47.9.
        const double radius = innermost + half_diagonal * ring / rings;
        for (int degrees = 0; degrees <= 360; degrees += degrees_apart) {
            const double angle = degrees * radians_per_degree;
            const Vec2d point = middle + radius * Vec2d{std::cos(angle), std::sin(angle)};
            if (box.contains(point)) points.emplace_back(point);
        }
    }
    return points;
}

std::optional<InnerPoint> clearest_point(const Box2& box, std::span<const Vec2> contours) {
    std::optional<InnerPoint> best;
    for (const Vec2 point : points_on_rings(box)) {
        VerticalRays rays(point);
        rays.cross_all(contours);
        if (!rays.enclosed()) continue;
        const double clearance = clearance_of(point, contours);
        // On equal clearance the later point wins, which lies on the same ring or farther out.
        if (!best || clearance >= best->clearance) best = InnerPoint{point, clearance};
    }
    return best;
}

/// The polygon at the first tolerance that leaves few points; as it is when none up to 20 does.
Polyline coarsened(std::span<const Vec2> polygon) {
    constexpr std::size_t few_points = 498;
    constexpr double tolerance_step = 0.02;
    constexpr int most_steps = 1000;
    for (int steps = static_cast<int>(polygon.size() / 1000) + 1; steps <= most_steps; ++steps) {
        // Each try starts from the full polygon, so errors do not add up. With 3500 points the
        // first tolerance is 4 * 0.02 = 0.08.
        Polyline reduced = redctr(polygon, steps * tolerance_step);
        if (reduced.size() <= few_points) return reduced;
    }
    return copctr(polygon);
}

}  // namespace

bool ptdans(Vec2 point, std::span<const Vec2> contours, Locus locus) {
    if (contours.size() < 3) return false;
    double x = point.x;
    for (const Vec2 vertex : contours) {
        // A ray through a vertex would meet two edges at their shared end, so the point is shifted
        // aside in x. Each vertex is compared with x as moved so far.
        if (grazes(x, vertex)) x += ray_nudge;
    }
    VerticalRays rays({x, point.y});
    rays.cross_all(contours);
    return rays.enclosed() == (locus == Locus::inside);
}

Orientation senspl(std::span<const Vec2> contour, double step) {
    constexpr double usual_step = 0.2;
    constexpr double shortest_voter = 0.1;
    constexpr std::size_t most_sampled_in_full = 50;
    const double offset = std::min(0.1 * (step > 0 ? step : usual_step), 1.0);
    // Beyond 50 points some ten segments are sampled: 120 points give a stride of 12.
    const std::size_t stride = contour.size() <= most_sampled_in_full ? 1 : contour.size() / 10;

    int inside = 0;
    int outside = 0;
    for (std::size_t i = 0; i + 1 < contour.size(); i += stride) {
        const Segment2 edge = segment_of(contour, i);
        // The middle of a short segment lies close to its neighbours, and the point beside it
        // could fall across one of them.
        if (touches_separator(edge) || length(edge.direction()) < shortest_voter) continue;
        if (const auto moved = decsgt(Side::left, edge, offset)) {
            ++(ptdans(moved->at(0.5), contour) ? inside : outside);
        }
    }
    // An area of 0 also counts as counter-clockwise.
    const bool clockwise = inside + outside > 0 ? inside < outside : enclosed_area(contour) < 0;
    return clockwise ? Orientation::clockwise : Orientation::counter_clockwise;
}

std::optional<InnerPoint> ptintm(std::span<const Polyline> contours) {
    const std::vector<Vec2> list = join_pieces(contours);
    return clearest_point(box_of_list(list), list);
}

std::optional<InnerPoint> ptintr(std::span<const Vec2> polygon) {
    constexpr std::size_t most_points = 5000;
    if (polygon.size() > most_points) stop("nn > 5000");
    if (polygon.size() < 3) return std::nullopt;

    Polyline outline = coarsened(polygon);
    // Edges are pairs of neighbouring points, so without the repeated first point the closing edge
    // would be missing from the clearance.
    if (outline.back() != outline.front()) outline.push_back(outline.front());
    return clearest_point(box_of_list(polygon), outline);
}

}  // namespace fravel::support
