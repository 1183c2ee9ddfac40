// Every indexed or pruned search of the offset beside the plain one: the same finds, in order.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "programs/flatfin/contour/arc.hpp"
#include "programs/flatfin/contour/circle_runs.hpp"
#include "programs/flatfin/contour/linking.hpp"
#include "programs/flatfin/contour/raw_offset.hpp"
#include "programs/flatfin/contour/reduction.hpp"
#include "programs/flatfin/passes/bridging.hpp"
#include "tests/programs/flatfin/contours.hpp"

namespace fravel::flatfin {
namespace {

using Numbers = std::vector<std::size_t>;

// Turns a region with holes into one single contour, as the searches below take only one. The
// outline goes first and counter-clockwise, the holes after it and clockwise, each thinned by
// redpts before they are bridged.
Polyline bridged_region(unsigned seed) {
    const kit::FlatRegion region = kit::random_region(seed);
    Loops contours{redpts(counter_clockwise(region.outline), 0.03)};
    for (const kit::Polygon& hole : region.holes) contours.push_back(redpts(clockwise(hole), 0.03));
    return bridge_holes(contours).contour;
}

// A point exactly at the limit is not too close.
bool plainly_too_close(const Polyline& contour, Vec2 point, double limit) {
    return distance_to_polyline(contour, point) < limit;
}

/// Looks at every vertex, then walks the way in steps.
bool plainly_obstructed(const Polyline& contour, Segment2 way, double offset, double tolerance) {
    // A way of next to no length counts as free, however near the contour it lies.
    if (agree(way.from, way.to, negligible)) return false;
    for (const Vec2 vertex : contour) {
        // Where piedperp yields no foot on the way, the vertex is measured from the start of the
        // way instead.
        if (distance(vertex, piedperp(vertex, way).value_or(way.from)) < offset - tolerance)
            return true;
    }
    const double size = distance(way.from, way.to);
    // Steps grow with the offset but stop at 3: an offset of 4 gives 1.2, an offset of 11 gives 3
    // and not 3.3. A way of length 3 at offset 4 is probed at 1.2 and 2.4; its two ends are left
    // out.
    const double step = std::min(0.3 * offset, 3.0);
    for (int i = 1; i * step < size; ++i) {
        // Points along the way are allowed twice the tolerance that the vertices get above.
        if (plainly_too_close(contour, way.at(i * step / size), offset - 2 * tolerance))
            return true;
    }
    return false;
}

// Tries each pair of segments of the raw offset and keeps the crossings that stay clear of the
// contour. The order of the finds matters, because the test compares whole lists.
std::vector<Vec2> plain_crossings(const Polyline& contour, const RawOffset& raw, double offset) {
    using enum RawOffset::Origin;
    // Segment i runs from point i to point i + 1, and counts as being of an origin only when both
    // its ends are.
    const auto both = [&](std::size_t i, auto origin) {
        return raw.origins[i] == origin && raw.origins[i + 1] == origin;
    };
    std::vector<Vec2> crossings;
    for (std::size_t i = 0; i + 1 < raw.points.size(); ++i) {
        // Walks back from the last segment to the one after i. A stray segment i fails the loop
        // condition at once and so takes part in no pair. With fewer than two points the outer
        // loop never starts, so size() - 2 cannot wrap round.
        for (std::size_t k = raw.points.size() - 2; k > i && !both(i, astray); --k) {
            const Segment2 one = segment_of(raw.points, i);
            const Segment2 other{raw.points[k + 1], raw.points[k]};
            if (both(k, astray) || !box_around(one).overlaps(box_around(other))) continue;
            // Crossings of two plain segments are held more strictly than those with any other
            // piece: at offset 4 they must lie at least 3.998 from the contour, the others 3.988.
            const double slack = both(i, segment) && both(k, segment) ? 0.002 : 0.012;
            const auto point = interseg(one, other);
            if (point && !plainly_too_close(contour, *point, offset - slack))
                crossings.push_back(*point);
        }
    }
    return crossings;
}

/// The first of the cheapest chains to go on with.
Loops::iterator plain_link(const Polyline& contour, Loops& chains, Vec2 end, float offset) {
    // Stays at end() when every chain is obstructed, which tells plain_loops that the loop can
    // grow no further.
    auto best = chains.end();
    float least = no_distance;
    for (auto chain = chains.begin(); chain != chains.end(); ++chain) {
        const Segment2 way{end, chain->front()};
        float cost = dist2(way.from, way.to);
        // Here the cost is still what dist2 gave, so a near chain is granted the larger tolerance.
        if (plainly_obstructed(contour, way, offset, cost < offset ? 0.03 : 0.015)) continue;
        // A way whose middle strays from the contour is made dear but not ruled out; it is still
        // taken if nothing cheaper is left.
        if (!plainly_too_close(contour, way.at(0.5), offset + 0.1)) cost += 1000;
        for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
            // When both ends lie beside one and the same contour segment, the chain costs nothing,
            // even if the penalty was added above.
            if (lies_beside(way.from, segment_of(contour, i), offset + 0.1) &&
                lies_beside(way.to, segment_of(contour, i), offset + 0.1)) {
                cost = 0;
            }
        }
        // Strictly less, so among equal costs the earlier chain wins, which the indexed search has
        // to match.
        if (cost < least) std::tie(best, least) = std::pair(chain, cost);
    }
    return best;
}

// Cuts the points into chains wherever a step is obstructed, drops the chains on the wrong side of
// the contour, then joins the rest end to end into closed loops. There must be at least one point.
Loops plain_loops(const Polyline& contour, const std::vector<Vec2>& points, float offset) {
    Loops chains{{points.front()}};
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (plainly_obstructed(contour, segment_of(points, i - 1), offset, 0.024))
            chains.emplace_back();
        chains.back().push_back(points[i]);
    }
    std::erase_if(chains, [&](const Polyline& chain) {
        // The side to keep depends on the direction of the contour: a counter-clockwise one keeps
        // the chains whose start ptdans accepts, a clockwise one those it refuses.
        return ptdans(chain.front(), contour) != (signed_area(contour) > 0);
    });
    Loops loops;
    // A chain of one point can be joined to a loop but cannot begin one.
    const auto can_start = [](const Polyline& chain) { return chain.size() > 1; };
    for (auto next = std::ranges::find_if(chains, can_start); next != chains.end();
         next = std::ranges::find_if(chains, can_start)) {
        Polyline loop;
        for (; next != chains.end(); next = plain_link(contour, chains, loop.back(), offset)) {
            // The first chain always has more than one point, so loop.front() is not read while
            // the loop is empty. Later, a lone point that falls on the loop's start is left out,
            // as closing the loop adds that point anyway.
            if (next->size() > 1 || !agree(next->front(), loop.front(), 0.0001)) {
                loop.insert(loop.end(), next->begin(), next->end());
            }
            // Erased before the next plain_link, so no chain is used twice and both loops come to
            // an end.
            chains.erase(next);
        }
        // Chains that fail to close are dropped for good, since they have already been erased.
        if (loop.size() > 2 &&
            !plainly_obstructed(contour, {loop.back(), loop.front()}, offset, 0.015)) {
            loop.push_back(loop.front());
            loops.push_back(loop);
        }
    }
    return loops;
}

TEST(Searches, BoxTreeFindsWhatALoopFinds) {
    std::mt19937 dice(7);
    const auto random_box = [&] {
        const Vec2 corner{dice() % 2000 / 10.0, dice() % 2000 / 10.0};
        // Corners lie on a grid of tenths from 0 to 199.9 and margins go from 0 to 7.9, so a box
        // may be a mere point.
        return widened(box_around(corner), static_cast<float>(dice() % 80) / 10);
    };
    for (const std::size_t count : {0, 1, 8, 9, 64, 65, 600}) {
        std::vector<Box2> boxes(count);
        std::ranges::generate(boxes, random_box);
        const BoxTree tree(boxes);
        BoxTree::Cursor cursor;
        Numbers plain, indexed, by_cursor, plain_pairs, indexed_pairs;
        for (std::size_t i = 0; i < count; ++i) {
            for (const float margin : {0.0F, 3.0F}) {
                const Box2 window = widened(boxes[i], margin);
                for (std::size_t k = 0; k < count; ++k) {
                    if (!window.overlaps(boxes[k])) continue;
                    plain.push_back(k);
                    // Packs a pair into one number, which is unique because k is below count: with
                    // 9 boxes the pair 2 and 5 becomes 23. Pairs are gathered only without a
                    // margin, or they would be listed twice.
                    if (k > i && margin == 0) plain_pairs.push_back(i * count + k);
                }
                tree.for_each_in(window, [&](std::size_t k) { indexed.push_back(k); });
                // An index is never greater than count, so the callback always answers false and
                // the search runs through all matches instead of stopping at the first.
                cursor.any_in(tree, window,
                              [&](std::size_t k) { return by_cursor.emplace_back(k) > count; });
            }
        }
        tree.for_each_pair(
            [&](std::size_t i, std::size_t k) { indexed_pairs.push_back(i * count + k); });
        // Equal vectors mean equal order too: each window must yield its boxes by rising index.
        EXPECT_EQ(indexed, plain) << count;
        EXPECT_EQ(by_cursor, plain) << count;
        EXPECT_EQ(indexed_pairs, plain_pairs) << count;
    }
}

TEST(Searches, CrossingsAndLoopsOfAnOffset) {
    const std::pair<Polyline, float> cases[] = {
        {bridged_region(1), 1},          {bridged_region(2), 4},
        {bridged_region(3), 7},          {bridged_region(5), 11},
        {clockwise(wavy_ring(6, 7)), 3}, {counter_clockwise(wavy_ring(6, 7)), 2.5},
    };
    for (const auto& [contour, offset] : cases) {
        Clearance clearance(contour);
        RawOffset raw = raw_offset(contour, offset, 0.005 * offset);
        // Only the case with offset 11 gets its strays marked.
        if (offset > 10) mark_strays(raw, clearance, offset);
        std::vector<Vec2> points = clear_crossings(raw, clearance, offset);
        // Linking is worth comparing only on equal points, so a difference here ends the test.
        ASSERT_EQ(points, plain_crossings(contour, raw, offset)) << offset;

        // Repeats the first point at the end, so that the step back to the start is examined like
        // the others.
        points.push_back(points.at(0));
        EXPECT_EQ(link_into_loops(points, clearance, offset, 0.024),
                  plain_loops(contour, points, offset))
            << offset;
    }
}

/// The first and last vertex of a circle's run in a polyline that is one bend.
std::pair<std::size_t, std::size_t> plain_run(const Polyline& points, Circle circle) {
    const auto on_circle = [&](Vec2 point) {
        return std::abs(distance(point, circle.centre) - circle.radius) <= 0.01;
    };
    // The number of steps a run needs, rounded down and held between 3 and 7: a quotient of 5.9
    // gives 5.
    const auto least = static_cast<std::size_t>(
        std::clamp(1.05 * circle.radius / cordarc(circle.radius, 0.01), 3.0, 7.0));
    std::size_t first = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Segment2 step = segment_of(points, i);
        // Both ends can be on the circle while the chord between them cuts too far inside; such a
        // step ends the run.
        const bool dips = step.distance_to(circle.centre) < circle.radius - 0.01;
        if (on_circle(step.from) && on_circle(step.to) && !dips) continue;
        // With first at 4, a failing step 9 leaves vertices 4 to 9, a run of 5 steps. If that is
        // too short, the search starts again behind the failing step. What remains at the end of
        // the polyline is returned whatever its length.
        if (i - first >= least) return {first, i};
        first = i + 1;
    }
    return {first, points.size() - 1};
}

TEST(Searches, RunsOnCircles) {
    Polyline spiral;
    for (int i = 0; i < 700; ++i) {
        // The wobble makes the steps uneven but is too small to turn the angle back, so the spiral
        // is one bend of a little over two turns.
        const double angle = 0.02 * i + 0.008 * std::sin(i);
        const double radius = 8 + angle + 0.2 * std::sin(3 * angle);
        spiral.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    const std::vector<CircleRun> runs = circle_runs(spiral, 0.01, 500);
    EXPECT_EQ(runs.size(), spiral.size() - 2);
    for (const CircleRun& run : runs) {
        // Each run is looked up again with its own circle by a scan from the start of the spiral,
        // so it must also be the first long enough run on that circle.
        EXPECT_EQ(std::pair(run.first, run.last), plain_run(spiral, run.circle));
    }
}

}  // namespace
}  // namespace fravel::flatfin
