// The contour engine apart from the offset: plane geometry, thinning, holes, hatching, distances.
#include <algorithm>
#include <numbers>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "programs/flatfin/contour/arc.hpp"
#include "programs/flatfin/contour/distcon.hpp"
#include "programs/flatfin/contour/hachur.hpp"
#include "programs/flatfin/contour/holes.hpp"
#include "programs/flatfin/contour/reduction.hpp"
#include "programs/flatfin/contour/shell_sort.hpp"
#include "programs/flatfin/passes/bridging.hpp"
#include "support/run/trterror.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/programs/flatfin/contours.hpp"

namespace fravel::flatfin {
namespace {

using std::numbers::pi;
using testing::ElementsAre;
using testing::FloatNear;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Optional;

// Tests the plane geometry under the contour engine from the bottom up: segments and arcs, point
// in polygon, sorting and thinning, then the bridges that join holes to an outline, hatching, and
// the distance between contours. Faster or indexed routines are compared with a plain search or
// with the true shape from the kit, and the rest with values worked out by hand. Loops carry their
// meaning in their direction: outlines are mostly given counter-clockwise and holes clockwise, so
// signed areas can simply be added.
TEST(Primitives, SegmentsMeetAtSharedEndsAndInnerCrossingsOnly) {
    const Segment2 base{{0, 0}, {10, 0}};
    // A shared end counts as a meeting even when the segments overlap from there on, but an
    // overlap without a shared end gives none. Neither does an end that stands on the inside of
    // the other segment.
    const struct {
        const char* name;
        Segment2 other;
        std::optional<Vec2> meeting;
    } cases[] = {
        {"crossing", {{2, -1}, {6, 3}}, Vec2{3, 0}},
        {"end to end", {{10, 0}, {12, 5}}, Vec2{10, 0}},
        {"overlapping", {{5, 0}, {15, 0}}, {}},
        {"overlapping from one start", {{0, 0}, {5, 0}}, Vec2{0, 0}},
        {"standing on it", {{4, 0}, {4, 5}}, {}},
        {"passing its end", {{11, -1}, {11, 1}}, {}},
    };
    // Both orders are tried, because the result must not depend on which segment comes first.
    for (const auto& [name, other, meeting] : cases) {
        EXPECT_EQ(interseg(base, other), meeting) << name;
        EXPECT_EQ(interseg(other, base), meeting) << name;
    }
}

TEST(Primitives, FeetAnglesAndShifts) {
    const Segment2 base{{0, 0}, {10, 0}};
    EXPECT_EQ(piedperp({4, 7}, base), Vec2(4, 0));
    // A foot that falls on an end of the segment is refused like one beyond it, so 0 and 10 give
    // nothing.
    for (const double x : {-1, 0, 10, 11}) EXPECT_EQ(piedperp({x, 7}, base), std::nullopt) << x;

    EXPECT_EQ(decseg(Side::left, base, 2)->from, Vec2(0, 2));
    EXPECT_EQ(decseg(Side::right, base, 2)->to, Vec2(10, -2));
    EXPECT_FALSE(decseg(Side::left, {{1, 1}, {1, 1}}, 2));
    // The point divides the way in the ratio 3 to 1, so it lies at three quarters of 8 and of 4.
    EXPECT_EQ(ptdiv({0, 0}, {8, 4}, 3), Vec2(6, 3));

    // The directions are 135 degrees apart, but the angle is that between the lines, 45 degrees.
    EXPECT_NEAR(angvec(base, {{0, 0}, {-3, 3}}), pi / 4, 1e-6);
    EXPECT_EQ(angvec(base, {{1, 1}, {1, 1}}), no_angle);
    // The angles run from pi / 4 to 2 pi: a point straight along the x axis gives 2 pi and not 0.
    for (const int eighths : {1, 2, 3, 4, 5, 6, 7, 8}) {
        const double angle = eighths * pi / 4;
        EXPECT_NEAR(angpol({3 + std::cos(angle), 5 + std::sin(angle)}, {3, 5}), angle, 1e-6);
    }
}

TEST(Arc, IsSampledTheShorterWayWithinItsTolerance) {
    const auto at = [](double degrees) {
        return Vec2(10 * std::cos(degrees * pi / 180), 10 * std::sin(degrees * pi / 180));
    };
    // Each arc is tried both ways round, and the pair -50 and 40 passes through angle 0, where the
    // angle jumps by a full turn.
    for (const auto& [from, to] : {std::pair{20, 170}, {170, 20}, {-50, 40}, {40, -50}, {0, 90}}) {
        const Polyline points = ptsarc({{}, 10, at(from), at(to)}, 0.01);
        EXPECT_LT(distance(points.front(), at(from)), 1e-4);
        EXPECT_EQ(points.back(), at(to));
        EXPECT_NEAR(path_length(points), 10 * std::abs(to - from) * pi / 180, 0.01);
        // The middle of a chord lies the tolerance inside the circle, 10 - 0.01, so the points are
        // neither too sparse nor needlessly dense.
        EXPECT_NEAR(distance_to_polyline(points, {}), 9.99, 1e-4);
    }
    // Opposite ends leave no shorter way, so nothing is drawn.
    EXPECT_THAT(ptsarc({{}, 10, {10, 0}, {-10, 0}}, 0.01), IsEmpty());
    EXPECT_THAT(ptsarc({{}, 0.15F, {0.15, 0}, {0, 0.15}}, 0.01), IsEmpty());
    // The half chord at radius 5 and sagitta 1 is the root of 25 - 16, so the chord is 6.
    EXPECT_FLOAT_EQ(cordarc(5, 1), 6);
}

TEST(Polygon, InsideAndOrientationAgreeWithTheTruth) {
    for (unsigned seed = 0; seed < 6; ++seed) {
        const kit::Polygon outline = kit::random_region(seed).outline;
        const Polyline loop = counter_clockwise(outline);
        EXPECT_EQ(sensco(loop, 0.1), Orientation::counter_clockwise);
        EXPECT_EQ(sensco(reversed(loop), 0.2), Orientation::clockwise);
        for (std::size_t i = 0; i < 200; ++i) {
            // Straight above or below a vertex, where a ray is easily miscounted.
            const Vec2 point(loop[7 * i % loop.size()].x, 0.7 * static_cast<double>(i) - 70);
            // Points this close to the boundary are skipped, since rounding alone may decide their
            // side.
            if (kit::distance_to_boundary(outline, point) < 0.01) continue;
            EXPECT_EQ(ptdans(point, loop), kit::contains(outline, point));
            EXPECT_NE(ptdans(point, loop, Locus::outside), kit::contains(outline, point));
        }
    }
    // Both squares run clockwise, so the hole cannot be told by its direction; (4, 4) is outside
    // because it lies within two loops.
    const PointList ring =
        join_pieces(Loops{clockwise(square({0, 0}, 9)), clockwise(square({3, 3}, 3))});
    EXPECT_TRUE(ptdans({4, 1}, ring));
    EXPECT_FALSE(ptdans({4, 4}, ring));
}

TEST(Polygon, IndexGivesThePlainAnswersEvenOnTheContour) {
    Polyline loop = counter_clockwise(wavy_ring(12, 6));
    // Vertices are gathered onto nearly equal abscissas, as 9 becomes 8 + 0.003. The small shifts
    // below then place points just before, on and just after such a column.
    for (Vec2& point : loop) point.x = std::round(point.x / 4) * 4 + point.x / 3000;
    const IndexedPolygon indexed(loop);
    for (const Vec2 vertex : loop) {
        for (const double shift : {-0.0015, -0.0005, 0.0, 0.0007, 1.0}) {
            const Vec2 point(vertex.x + shift, vertex.y + 0.2);
            EXPECT_EQ(indexed.contains(point), ptdans(point, loop));
        }
    }
}

TEST(ShellSort, SortsAndCarriesItsCompanions) {
    std::mt19937 dice(1);
    for (const std::size_t count : {0, 1, 2, 3, 100, 1023}) {
        std::vector<float> keys(count);
        // With 300 values for up to 1023 keys many are equal. The companions start as copies of
        // the keys, so they must end up equal to the sorted keys.
        for (float& key : keys) key = static_cast<float>(dice() % 300);
        std::vector<float> expected = keys, alone = keys, first = keys, second = keys, third = keys;
        std::ranges::sort(expected);
        trishell(alone);
        trishell4(keys, first, second, third);
        for (const auto& sorted : {alone, keys, first, second, third}) EXPECT_EQ(sorted, expected);
    }
    // The sort is not stable: two equal keys change places and take their companions with them.
    std::vector<float> equal{1, 1}, order{1, 2}, unused(4);
    trishell4(equal, order, std::span(unused).first(2), std::span(unused).last(2));
    EXPECT_THAT(order, ElementsAre(2, 1));
}

TEST(Reduction, KeepsWhatGivesAPolylineItsShape) {
    Polyline line;
    for (int i = 0; i <= 100; ++i) line.push_back({0.1 * i, 0});
    // All three points lie on one line, yet without the turning point at 10 the path would lose
    // half of its reach.
    const Polyline reversal{{0, 0}, {10, 0}, {5, 0}};
    // The bend is about 0.002 radians, which an angle alone would hardly show, but its height of
    // 0.5 is far above 0.03.
    const Polyline slight_bend{{0, 0}, {500, 0.5}, {1000, 0}};
    const PointList two_lines{{0, 0}, {1, 0}, pen_up, {2, 0}, {3, 0}, pen_up};
    const struct {
        const char* name;
        PointList list;
        PointList kept;
    } cases[] = {
        {"line", line, {line.front(), line.back()}},
        {"one point", {{1, 2}}, {{1, 2}}},
        {"nothing", {}, {}},
        {"reversal", reversal, reversal},
        {"slight bend of long walls", slight_bend, slight_bend},
        {"separators", two_lines, two_lines},
    };
    for (const auto& [name, list, kept] : cases) EXPECT_EQ(redpts(list, 0.03), kept) << name;

    // A repeated point uses up the allowance of the angle filter, so the next one stays.
    EXPECT_EQ(filang(Polyline{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.001),
              (Polyline{{0, 0}, {1, 0}, {3, 0}}));
}

TEST(Reduction, StaysWithinItsToleranceAtAnyLength) {
    const Polyline circle = counter_clockwise(kit::circle({5, 5}, 40));
    const Polyline thinned = redpts(circle, 0.03);
    EXPECT_LT(thinned.size(), circle.size() / 4);
    for (const Vec2 point : circle) EXPECT_LE(distance_to_polyline(thinned, point), 0.03);

    // Each tooth is 1 high, so nothing may go, however many points the line has.
    Polyline saw;
    for (int i = 0; i < 12000; ++i) saw.push_back(Vec2(0.5 * i, i % 2));
    EXPECT_EQ(redpts(saw, 0.03), saw);
}

TEST(Holes, DistancesAreThoseOfThePlainSearch) {
    const Polyline outer = counter_clockwise(square({0, 0}, 20));
    // The scrap of two points lies 1 from the hole, but 3 is expected, the distance to the outer
    // square, so the scrap is passed over.
    const Loops with_a_scrap{{{4, 4}, {9, 4}}, outer};
    EXPECT_EQ(distens(with_a_scrap, clockwise(square({3, 5}, 8))), 3);
    // On two pieces of one line no foot falls inside the other piece, so there is no distance
    // although the gap is 1.
    EXPECT_EQ(distpp(Polyline{{0, 0}, {1, 0}}, Polyline{{2, 0}, {3, 0}}), no_distance);

    for (unsigned seed = 0; seed < 6; ++seed) {
        const kit::FlatRegion region = kit::random_region(seed);
        const Polyline a = counter_clockwise(region.outline);
        const Polyline b = clockwise(region.holes[0]);
        float perpendicular = no_distance;
        double gap = no_distance;
        // The search runs both ways, as the nearest pair may be a vertex of either loop and a side
        // of the other. distpp must match the least distance to a foot, least_gap the least
        // distance overall.
        for (const auto& [points, line] : {std::pair{a, b}, std::pair{b, a}}) {
            for (const Vec2 point : points) {
                gap = std::min(gap, distance_to_polyline(line, point));
                for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                    const auto foot = piedperp(point, segment_of(line, i));
                    if (foot) perpendicular = std::min(perpendicular, dist2(point, *foot));
                }
            }
        }
        EXPECT_EQ(distpp(a, b), perpendicular);
        EXPECT_FLOAT_EQ(least_gap(a, b), static_cast<float>(gap));
    }
}

TEST(Holes, BridgeIsWalkedOnceEachWay) {
    const Polyline outer = counter_clockwise(square({0, 0}, 100));
    const struct {
        Polyline hole;
        double bridge;
    } cases[] = {
        {clockwise(square({45, 45}, 10)), 45},
        {clockwise(kit::Polygon{{51.3, 7}, {60, 20}, {40, 20}}), 7},
        {clockwise(kit::Polygon{{0.4, 0.4}, {9, 3}, {3, 9}}), 0.57},  // at the contour's seam
    };
    // The bridge adds its length twice and no area. For the first hole the path is 400 + 40 + 2 *
    // 45 = 530 long.
    for (const auto& [hole, bridge] : cases) {
        const Polyline joined = fustrou(outer, hole, 20).contour;
        EXPECT_EQ(joined.front(), joined.back());
        EXPECT_NEAR(signed_area(joined), signed_area(outer) + signed_area(hole), 0.01);
        EXPECT_NEAR(path_length(joined), 400 + path_length(hole) + 2 * bridge, 0.35);
    }
    // A hole of a single point leaves the contour as it was.
    EXPECT_EQ(fustrou(outer, Polyline{{5, 5}}, 20).contour, outer);
}

TEST(Holes, BridgeDoesNotCrossAHoleThatIsStillWaiting) {
    // The shield stands between the left wall and the square hole. A direct bridge of 10 would
    // cross it, so the expected path goes 3 from the wall to the shield and 4 on to the square,
    // although the square is listed first.
    const Polyline shield = clockwise(kit::rectangle({3, 30}, {6, 70}));
    const BridgedRegion region = bridge_holes(
        Loops{counter_clockwise(square({0, 0}, 100)), clockwise(square({10, 45}, 10)), shield});
    EXPECT_FLOAT_EQ(region.hole_distance, 3);
    EXPECT_NEAR(path_length(region.contour), 400 + 40 + 86 + 2 * (3 + 4), 0.01);
    // The probe runs up inside the shield without touching its sides, so only a bridge laid across
    // the shield can cross it.
    for (std::size_t i = 0; i + 1 < region.contour.size(); ++i) {
        EXPECT_FALSE(cross_each_other(segment_of(region.contour, i), {{4, 31}, {4, 69}})) << i;
    }
}

TEST(Holes, BridgeLeavesAnEarlierOneFromTheNearSide) {
    const Polyline room = counter_clockwise(square({0, 0}, 100));
    const Polyline bridged =
        fustrou(room, clockwise(kit::Polygon{{50, 30}, {55, 40}, {45, 40}}), 20).contour;
    // The first bridge runs down from (50, 30), and the new hole starts 3 to its left or right,
    // nearer than the wall at 14. Both passes of that bridge lie on the same line, so only the
    // order of the points tells which one was left.
    for (const double side : {-1, 1}) {
        const Polyline hole =
            clockwise(kit::Polygon{{50 + 3 * side, 14}, {50 + 8 * side, 12}, {50 + 8 * side, 16}});
        const Polyline joined = fustrou(bridged, hole, 20).contour;
        // Counter-clockwise, the way up the first bridge faces west and the way down east.
        const auto turning_point = std::ranges::find(joined, Vec2(55, 40));
        EXPECT_EQ(std::ranges::find(joined, hole[1]) < turning_point, side < 0);
    }
}

TEST(Hatching, CoversTheBandAroundASegment) {
    const Polyline line{{0, 0}, {10, 0}};
    const Hatching hatching = hachur(line, box_of(line), 1, 1);
    EXPECT_THAT(support::program_id(), HasSubstr("ch_offs"));
    ASSERT_EQ(hatching.constant_x.size(), 12);
    for (std::size_t i = 0; i < 12; ++i) {
        const auto [from, to] = hatching.constant_x[i];
        // Lines start at -0.98 with a step of 1. The first cuts the round end at the root of 1 -
        // 0.98 * 0.98 = 0.199, and the last, at 10.02, at 0.9998.
        const double half = i == 0 ? 0.199 : i == 11 ? 0.9998 : 1;
        EXPECT_LT(distance(from, {static_cast<double>(i) - 0.98, -half}), 1e-4) << i;
        EXPECT_LT(distance(to, {from.x, half}), 1e-4) << i;
    }
    ASSERT_EQ(hatching.constant_y.size(), 2);
    EXPECT_LT(distance(hatching.constant_y[0].to, {10.199, -0.98}), 1e-4);

    const kit::Scratch scratch;
    auto file = platform::UnformattedWriter::create(scratch.tmp("lines")).value();
    write_stretches(file, std::vector<Segment2>{{{1, 2}, {1, 3}}});
    file.close();
    const std::string pen = kit::bytes_of(separator, separator, separator);
    // A stretch becomes two points with a third coordinate of 0, set between records of
    // separators.
    EXPECT_THAT(kit::unformatted_records(scratch.tmp("lines")),
                ElementsAre(pen, kit::bytes_of(1.F, 2.F, 0.F), kit::bytes_of(1.F, 3.F, 0.F), pen));
}

TEST(Hatching, UnitesBandsThatOverlapOrTouch) {
    const struct {
        double apart;
        std::size_t stretches;
        double top;
    } cases[] = {{1.5, 1, 2.5}, {2, 1, 3.01}, {3, 2, 4}};
    // The bands reach 1 to each side: 1.5 apart they overlap and end at 2.5, and 3 apart a gap
    // from 1 to 2 stays open. Where they just touch at 1 they are joined, and the expected top is
    // 3.01.
    for (const auto& [apart, stretches, top] : cases) {
        const PointList lines{{0, 0}, {10, 0}, pen_up, {0, apart}, {10, apart}};
        auto found = hachur(lines, {{0, 10}, {0, 3}}, 1, 1).constant_x;
        // Of the hatch lines only the one at x = 5.02 is kept, well away from the round ends.
        std::erase_if(found, [](Segment2 stretch) { return std::abs(stretch.from.x - 5) > 0.1; });
        ASSERT_EQ(found.size(), stretches) << apart;
        EXPECT_NEAR(found.back().to.y, top, 1e-5) << apart;
    }
}

TEST(ContourDistance, IsMeasuredFromTheVertices) {
    const Polyline left = counter_clockwise(square({0, 0}, 10));
    const auto near = [](double value) {
        return Optional(FloatNear(static_cast<float>(value), 0.005F));
    };
    EXPECT_THAT(distcon(join_pieces({&left, 1}), counter_clockwise(square({15, 0}, 10))), near(5));
    // These lines cross, but the distance is not 0: the end (0, 10) lies 7.071 from the other
    // diagonal.
    EXPECT_THAT(distcon(Polyline{{0, 0}, {10, 10}}, Polyline{{0, 10}, {10, 0}}), near(7.071));
    // The centres are 15 apart, so the inner circle comes within 30 - 15 - 11 = 4 of the outer
    // one. In the next case the centres are 50 apart, which leaves 50 - 30 - 18 = 2 between the
    // circles.
    EXPECT_THAT(distcon(clockwise(kit::circle({}, 30)), clockwise(kit::circle({12, 9}, 11))),
                near(4));
    EXPECT_THAT(distcon(clockwise(kit::circle({}, 30)), clockwise(kit::circle({40, 30}, 18))),
                near(2));

    // A second contour of 10001 points, or one with a separator in it, is refused with no value.
    // An empty one is accepted and gives no_distance, so callers have to tell the two results
    // apart.
    EXPECT_EQ(distcon(left, Polyline(10001, {20, 20})), std::nullopt);
    EXPECT_EQ(distcon(left, PointList{{20, 0}, pen_up, {20, 5}}), std::nullopt);
    EXPECT_EQ(distcon(left, {}), no_distance);
}

}  // namespace
}  // namespace fravel::flatfin
