/*
 * Measures how close two polylines come, and makes a hole part of its outer contour. The
 * measurements share `least_measure`, whose running least doubles as the bound that prunes the box
 * tree. `fustrou` samples the contour, picks the sample and the hole segment to join, builds the
 * way round the hole and splices it in after that sample. Both lists must be closed, the last
 * point repeating the first, because the steps that go round an end rely on it.
 */
#include "programs/flatfin/contour/holes.hpp"

#include <algorithm>

#include "programs/flatfin/contour/box_tree.hpp"
#include "programs/flatfin/contour/primitives.hpp"
#include "programs/flatfin/contour/reduction.hpp"

namespace fravel::flatfin {
namespace {

bool comes_within(double reach, Vec2d point, const Box2& box) {
    // The nearest point of the box, or the point itself when it is inside: nothing in the box can
    // be closer.
    const Vec2d nearest{std::clamp<double>(point.x, box.x.min, box.x.max),
                        std::clamp<double>(point.y, box.y.min, box.y.max)};
    return distance_squared(point, nearest) <= reach * reach;
}

/// Lowers `least` to the least `measure(number of a point, segment)`, which is never below the
/// distance between the two.
template <class Measure>
float least_measure(std::span<const Vec2> points, std::span<const Vec2> polyline, float least,
                    const Measure& measure) {
    const BoxTree segments = BoxTree::of_segments(polyline);
    const Box2 bounds = box_of(polyline);
    const auto try_point = [&](std::size_t point) {
        if (!bounds.contains(points[point], least)) return;
        const auto is_near = [&](const Box2& box) {
            return comes_within(least, points[point], box);
        };
        // The search box is fixed at the present `least`, but `is_near` reads the value afresh and
        // shuts out more boxes as it falls. The visitor returns false because it works by lowering
        // `least`, not by finding a hit.
        segments.any_in(widened(box_around(points[point]), least), is_near,
                        [&](std::size_t segment) {
                            least = std::min(least, measure(point, segment_of(polyline, segment)));
                            return false;
                        });
    };
    // A coarse round first brings `least` down, which rules out most of the others.
    constexpr std::size_t coarse_stride = 16;
    for (std::size_t i = 0; i < points.size(); i += coarse_stride) try_point(i);
    for (std::size_t i = 0; i < points.size(); ++i) try_point(i);
    return least;
}

template <class Measure>
float least_both_ways(std::span<const Vec2> a, std::span<const Vec2> b, const Measure& measure) {
    const auto from_a = [&](std::size_t i, Segment2 segment) { return measure(a[i], segment); };
    const auto from_b = [&](std::size_t i, Segment2 segment) { return measure(b[i], segment); };
    // The result of one direction is the starting bound of the other.
    return least_measure(b, a, least_measure(a, b, no_distance, from_a), from_b);
}

Polyline resampled(std::span<const Vec2> polyline, double step) {
    Polyline samples;
    for (const Vec2 point : polyline) {
        if (!samples.empty()) {
            const Segment2 way{samples.back(), point};
            const double size = distance(way.from, way.to);
            // A way of 10 with step 3 gains points at 3, 6 and 9, and with step 5 only at 5: the
            // margin keeps a sample off the vertex that is pushed next.
            for (int i = 1; size - i * step > negligible; ++i) {
                samples.push_back(way.at(i * step / size));
            }
        }
        samples.push_back(point);
    }
    return samples;
}

/// Where a sample of the contour meets the hole.
struct Landing {
    std::size_t sample = 0;
    std::size_t segment = 0;
    Vec2 point;
};

Vec2 landing_point(Vec2 sample, Segment2 segment) {
    // The start is enough when no foot falls inside, since the end of this segment is the start of
    // the next in a closed hole.
    return piedperp(sample, segment).value_or(segment.from);
}

/// Whether a way from a vertex of a closed contour sets off to the left of it.
bool sets_off_to_the_left(std::span<const Vec2> contour, std::size_t vertex, Vec2 target) {
    const std::size_t last = contour.size() - 1;
    // The first and last points coincide, so the neighbours of that joint are the second point and
    // the last but one.
    const Vec2d in = contour[vertex] - contour[(vertex == 0 ? last : vertex) - 1];
    const Vec2d out = contour[vertex == last ? 1 : vertex + 1] - contour[vertex];
    const bool left_of_in = cross(in, target - contour[vertex]) >= 0;
    const bool left_of_out = cross(out, target - contour[vertex]) >= 0;
    // Going east then north, the target must lie to the north-west; going east then south, only
    // the south-west is shut out.
    return cross(in, out) > 0 ? left_of_in && left_of_out : left_of_in || left_of_out;
}

/// The last of the closest pairs. An earlier bridge offers each place twice, once for each side:
/// from the far side the new one would cross it, and the offsets rely on a contour that does not.
Landing closest_landing(std::span<const Vec2> samples, std::span<const Vec2> hole) {
    constexpr float tie = 0.0001F;
    const auto measure = [&](std::size_t sample, Segment2 segment) {
        const Vec2 point = landing_point(samples[sample], segment);
        return sets_off_to_the_left(samples, sample, point) ? dist2(samples[sample], point)
                                                            : no_distance;
    };
    // Ties can be told only once the least is known. The second pass then overwrites `landing`
    // with each pair inside `tie`, so the highest sample wins.
    const float reach = least_measure(samples, hole, no_distance, measure) + tie;
    const BoxTree segments = BoxTree::of_segments(hole);
    const Box2 near = widened(box_of(hole), reach);
    Landing landing;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!near.contains(samples[i])) continue;
        segments.for_each_in(widened(box_around(samples[i]), reach), [&](std::size_t segment) {
            if (measure(i, segment_of(hole, segment)) > reach) return;
            landing = {i, segment, landing_point(samples[i], segment_of(hole, segment))};
        });
    }
    return landing;
}

/// From `pier` over the bridge, once round the hole and back.
Polyline detour(Vec2 pier, std::span<const Vec2> hole, const Landing& landing) {
    // For a hole A B C D A met at L between B and C, the way is pier, L, C, D, A, B, L, pier, once
    // the second A is dropped as a repeat.
    const auto after = hole.begin() + static_cast<std::ptrdiff_t>(landing.segment) + 1;
    Polyline way{pier, landing.point};
    way.insert(way.end(), after, hole.end());
    way.insert(way.end(), hole.begin(), after);
    way.insert(way.end(), {landing.point, pier});
    return without_repeats(way);
}

}  // namespace

float distpp(std::span<const Vec2> a, std::span<const Vec2> b) {
    return least_both_ways(a, b, [](Vec2 point, Segment2 segment) {
        const std::optional<Vec2> foot = piedperp(point, segment);
        // Pairs without a foot do not count: (0,0)-(1,0) and (5,3)-(6,3) give `no_distance` here,
        // but 5 in `least_gap`.
        return foot ? dist2(point, *foot) : no_distance;
    });
}

float distens(std::span<const Polyline> contours, std::span<const Vec2> hole) {
    float least = no_distance;
    for (const Polyline& contour : contours) {
        if (contour.size() > 2) least = std::min(least, distpp(contour, hole));
    }
    return least;
}

float least_gap(std::span<const Vec2> a, std::span<const Vec2> b) {
    return least_both_ways(a, b, [](Vec2 point, Segment2 segment) {
        return static_cast<float>(segment.distance_to(point));
    });
}

Bridged fustrou(std::span<const Vec2> contour, std::span<const Vec2> hole, float spacing) {
    constexpr double least_angle = 0.001;
    Polyline samples = resampled(contour, std::max(0.1 * spacing, 0.5));
    if (samples.size() < 2 || hole.size() < 2) return {filang(samples, least_angle), std::nullopt};

    const Landing landing = closest_landing(samples, hole);
    const std::size_t next = landing.sample + 1;
    std::optional<Vec2> foot;
    // The closest place may lie between two samples, so the pier moves to the foot on the segment
    // that leaves the sample, if there is one.
    if (next < samples.size()) foot = piedperp(landing.point, segment_of(samples, landing.sample));
    const Vec2 pier = foot.value_or(samples[landing.sample]);

    const Polyline way = detour(pier, hole, landing);
    // A foot is a new point and goes in with the way; otherwise the pier is the sample already in
    // the list and is skipped.
    samples.insert(samples.begin() + static_cast<std::ptrdiff_t>(next),
                   way.begin() + (foot ? 0 : 1), way.end());
    return {filang(samples, least_angle), Segment2{pier, landing.point}};
}

}  // namespace fravel::flatfin
