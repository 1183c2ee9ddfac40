/*
 * Checks the geometry helpers, the sorts and the list-thinning routines against results worked out
 * by hand or taken from the standard library. Small builders make closed rings and zigzag paths,
 * and a matcher compares points within a tolerance. Lists of several rings are put together by
 * join_pieces, with pen_up as the separator. The tests share no mutable state, so their order does
 * not matter. Code that prints or ends the process runs in a child made by Scratch, and the test
 * compares what the child wrote.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>

#include <gmock/gmock.h>

#include "support/maths/chemin.hpp"
#include "support/maths/circles.hpp"
#include "support/maths/point_lists.hpp"
#include "support/maths/polygons.hpp"
#include "support/maths/primitives.hpp"
#include "support/maths/proximity.hpp"
#include "support/maths/remont.hpp"
#include "support/maths/sorts.hpp"
#include "support/maths/thinning.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::support {
namespace {

using namespace kit;
using namespace testing;
using std::nullopt;
using std::numbers::pi;

constexpr double close = 1e-5;

// Reads only x and y and measures the straight distance, so it also takes points in space; their z
// then goes unchecked.
MATCHER_P2(At, x, y, "") {
    *result_listener << "at " << arg.x << ", " << arg.y;
    return std::hypot(arg.x - x, arg.y - y) < close;
}

Polyline square(double low, double high) {
    return {{low, low}, {high, low}, {high, high}, {low, high}, {low, low}};
}

Polyline ring(double radius, int sides) {
    Polyline points;
    for (int i = 0; i <= sides; ++i) {
        // The remainder turns the last index into 0, so the closing point comes from the same
        // angle as the first and equals it exactly; the sine of 2 * pi would leave a small
        // residue.
        const double angle = 2 * pi * (i % sides) / sides;
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

Polyline backwards(const Polyline& points) {
    return {points.rbegin(), points.rend()};
}

Polyline3 zigzag(int count) {
    Polyline3 points;
    for (int i = 0; i < count; ++i) points.emplace_back(i, i % 2, 0);
    return points;
}

TEST(SmallSorts, AgreeWithTheStandardSortsAndCarryTheirCompanions) {
    std::mt19937 random(1);
    for (const std::size_t count : {0, 1, 2, 3, 17, 500}) {
        std::vector<float> keys(count);
        for (float& key : keys) key = static_cast<float>(random() % 20);
        std::vector<int> numbers(count);
        std::iota(numbers.begin(), numbers.end(), 0);
        auto sorted = keys;
        std::ranges::sort(sorted);
        auto stable = numbers;
        std::ranges::stable_sort(stable, {}, [&](int number) { return keys[number]; });

        for (const auto sort : {trinsr, trishr}) {
            auto values = keys;
            sort(values);
            EXPECT_EQ(values, sorted);
        }
        auto values = keys;
        auto companions = numbers;
        trinsx(values, std::span(companions));
        // trinsx has to reproduce the stable permutation itself. trishx may exchange the
        // companions of equal keys, so below only the keys they point to are compared.
        EXPECT_EQ(companions, stable);

        values = keys;
        companions = numbers;
        trishx(values, std::span(companions));
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(keys[companions[i]], sorted[i]);
    }
}

TEST(SmallSorts, AShellSortEndsAtTheGapOne) {
    // The count whose logarithm, taken in single precision, would promise one pass too many.
    std::vector<float> keys(32767);
    std::mt19937 random(3);
    for (float& key : keys) key = static_cast<float>(random() % 1000);
    std::vector<float> sorted = keys;
    std::ranges::sort(sorted);
    trishr(keys);
    EXPECT_EQ(keys, sorted);
}

TEST(SmallSorts, TiesAreExchangedByShellAndKeptByDistance) {
    std::vector<float> keys{1, 1};
    std::vector<int> companions{0, 1};
    trishx(keys, std::span(companions));
    EXPECT_THAT(companions, ElementsAre(1, 0));

    Polyline points{{1, 6}, {4, 5}, {1, 2}, {6, 1}};
    // From (1, 1) the distances are 5, 5, 1 and 5: the point at distance 1 moves to the front and
    // the three tied ones keep their order.
    tridst({1, 1}, points);
    EXPECT_EQ(points, (Polyline{{1, 2}, {1, 6}, {4, 5}, {6, 1}}));
}

TEST(PointLists, TheLongestSegmentIsMeasuredAlongTheAxesAndALaterOneWinsANearTie) {
    // Along the axes the first segment measures 3 + 3 = 6 and the second 5, although in a straight
    // line the second is longer, 5 against 4.24. In the next list the later 4.995 wins over the
    // earlier 5.
    EXPECT_THAT(milseg(Polyline{{0, 0}, {3, 3}, {8, 3}}), At(1.5, 1.5));
    EXPECT_THAT(milseg(Polyline{{0, 0}, {5, 0}, {5, 4.995}, {6, 5}}), At(5, 2.4975));
}

TEST(Remont, WritesTheCursorUpLine) {
    // The escape sequence moves the cursor up two lines and the newline brings it down one, which
    // leaves it one line up.
    EXPECT_EQ(Scratch().run_forked(remont).out, " \x1b[2A\n");
}

TEST(Primitives, DistancesAnglesAndProductsInSpace) {
    const Segment3 x_axis{{0, 0, 0}, {2, 0, 0}};
    const Segment3 slanted{{5, 1, 3}, {4, 2, 3}};
    const Segment3 dot{{1, 1, 1}, {1, 1, 1}};
    // The point lies beyond the segment's end at x = 2, yet the result is 5, from 3 and 4: the
    // distance is taken to the endless line. A segment without length gives no line, hence no
    // result.
    EXPECT_EQ(dpdroi({9, 3, 4}, x_axis), 5);
    EXPECT_EQ(dpdroi({9, 3, 4}, dot), nullopt);
    EXPECT_EQ(dddroi(x_axis, slanted), 3);
    EXPECT_EQ(dddroi(x_axis, {{0, 1, 0}, {5, 1, 0}}), nullopt);
    // The directions (2, 0, 0) and (-1, 1, 0) stand at 135 degrees. The angle is folded to 45, and
    // a reversed segment counts as parallel.
    EXPECT_THAT(angsgt(x_axis, slanted), Optional(DoubleNear(pi / 4, close)));
    EXPECT_EQ(angsgt(x_axis, {x_axis.to, x_axis.from}), 0);
    EXPECT_EQ(angsgt(x_axis, dot), nullopt);
    EXPECT_EQ(provec(x_axis, slanted), Vec3d(0, 0, 2));
    EXPECT_EQ(prjsgt(Vec3(2, 3, 4), x_axis), Vec3(2, 0, 0));
    EXPECT_EQ(prjsgt(Vec3(2.001, 3, 4), x_axis), nullopt);
    EXPECT_EQ(prjsgt(Vec3(1, 1, 1), dot), nullopt);

    const Rows rows{Vec3d(1, 2, 3), Vec3d(4, 5, 6), Vec3d(7, 8, 10)};
    EXPECT_EQ(prodmv(rows, {1, 0, -1}), Vec3d(-2, -2, -3));
    EXPECT_EQ(detabs(rows), 3);
}

TEST(Primitives, SidesTurnsAndCrossings) {
    const Segment2 base{{0, 0}, {2, 0}};
    EXPECT_EQ(cotept(base, {9, 1e-9}), Side::left);
    EXPECT_EQ(cotept(base, {9, 0}), Side::neither);
    EXPECT_EQ(sensvc(base, {{5, 5}, {6, 4}}), Side::right);
    EXPECT_EQ(sensvc(base, {{0, 0}, {1, 4e-5}}), Side::neither);
    EXPECT_EQ(airtri({0, 0}, {0, 3}, {2, 0}), -3);
    // The answer places the segment relative to the point. The end abscissas 0 and 2 still count;
    // a point on the segment, a point outside that range and a vertical segment give none.
    EXPECT_EQ(croisv(base, {2, -1}), Crossing::above);
    EXPECT_EQ(croisv(base, {0, 1}), Crossing::below);
    EXPECT_EQ(croisv(base, {1, 0}), Crossing::none);
    EXPECT_EQ(croisv(base, {3, 1}), Crossing::none);
    EXPECT_EQ(croisv({{1, 1}, {1, 2}}, {1, 0}), Crossing::none);
}

TEST(Primitives, ConstructionsOnASegment) {
    const Segment2 segment{{1, 1}, {4, 5}};
    const Segment2 dot{{1, 1}, {1, 1}};
    // The ratio 3 puts the point at 3 / (3 + 1) of the way: 1 + 0.75 * 3 = 3.25 and 1 + 0.75 * 4 =
    // 4. For -1 that denominator is zero.
    EXPECT_THAT(ptdivi(segment, 3), Optional(At(3.25, 4)));
    EXPECT_EQ(ptdivi(segment, -1), nullopt);
    EXPECT_THAT(prolon(segment, 10, SegmentEnd::from), Optional(At(-5, -7)));
    EXPECT_THAT(prolon(segment, 10, SegmentEnd::to), Optional(At(10, 13)));
    EXPECT_EQ(prolon(dot, 0, SegmentEnd::to), dot.to);
    EXPECT_EQ(prolon(dot, 1, SegmentEnd::to), nullopt);
    // The segment is 5 long with the left normal (-0.8, 0.6), so a shift of 5 moves it by (-4, 3).
    // With the left side given, the minus sign has no effect.
    EXPECT_THAT(decsgt(Side::left, segment, -5).value().from, At(-3, 4));
    EXPECT_THAT(decsgt(Side::right, segment, 5).value().to, At(8, 2));
    EXPECT_THAT(decsgt(Side::neither, segment, -5).value().from, At(-3, 4));
    EXPECT_FALSE(decsgt(Side::left, dot, 5));

    const Segment3 ten{{0, 0, 0}, {0, 0, 10}};
    // 10 / 3 gives three equal pieces, slightly longer than the step. A step of 0.001 would need
    // 10000 pieces but gets 1000, and with 3.4, which fits fewer than three times, the segment
    // stays whole.
    EXPECT_EQ(decoup(ten, 3), (Polyline3{ten.from, {0, 0, 10. / 3}, {0, 0, 20. / 3}, ten.to}));
    EXPECT_THAT(decoup(ten, 0.001), SizeIs(1001));
    for (const double step : {0.0, 3.4}) EXPECT_THAT(decoup(ten, step), SizeIs(2));
}

TEST(Primitives, SegmentsCrossTheSameInEitherOrderAndFarFromTheOrigin) {
    struct Case {
        const char* name;
        Segment2 other;
        std::optional<Vec2d> point;
    };
    const Case cases[] = {
        {"across", {{0, 4}, {4, 0}}, Vec2d(2, 2)},
        {"in line, end to end", {{8, 8}, {4, 4}}, Vec2d(4, 4)},
        {"in line, overlapping", {{1, 1}, {5, 5}}, nullopt},
        {"ends 0.001 short", {{2, 0}, {2, 1.999}}, Vec2d(2, 2)},
        {"ends 0.003 short", {{2, 0}, {2, 1.997}}, nullopt},
    };
    for (const auto& [name, other, point] : cases) {
        for (const Vec2d shift : {Vec2d(0, 0), Vec2d(10000, -10000)}) {
            SCOPED_TRACE(name);
            const Segment2 a{Vec2(shift), Vec2(shift + Vec2d(4, 4))};
            const Segment2 b{Vec2(other.from + shift), Vec2(other.to + shift)};
            const auto expected = point ? std::optional(Vec2(*point + shift)) : nullopt;
            EXPECT_EQ(intsgt(a, b), expected);
            EXPECT_EQ(intsgt(b, a), expected);
        }
    }
}

TEST(Circles, ChordsCentresAndIntersections) {
    EXPECT_EQ(lcorde(5, 2), 8);
    EXPECT_EQ(lcorde(5, 11), 0);
    const Circle circle{{1, 2}, 5};
    EXPECT_THAT(cerdro(circle, AxisLine::vertical, 4), Optional(ElementsAre(At(4, 6), At(4, -2))));
    EXPECT_THAT(cerdro(circle, AxisLine::horizontal, 6),
                Optional(ElementsAre(At(4, 6), At(-2, 6))));
    EXPECT_EQ(cerdro(circle, AxisLine::vertical, 7), nullopt);

    const Segment2 chord{{0, 0}, {8, 0}};
    // Half the chord is 4, so radius 5 puts the centre 3 off the middle, on the left if positive
    // and on the right if negative. Radius 1 cannot span the chord, and the middle is returned.
    EXPECT_THAT(ctrcer(chord, 5), Optional(At(4, 3)));
    EXPECT_THAT(ctrcer(chord, -5), Optional(At(4, -3)));
    EXPECT_THAT(ctrcer(chord, 1), Optional(At(4, 0)));

    EXPECT_THAT(intcer({{0, 0}, 3}, {{5, 0}, 4}),
                Optional(ElementsAre(At(1.8, -2.4), At(1.8, 2.4))));
    EXPECT_THAT(intcer({{0, 0}, -3}, {{5, 0}, 4}),
                Optional(ElementsAre(At(1.8, 2.4), At(1.8, -2.4))));
    for (const Circle other : {circle, Circle{{20, 2}, 5}, Circle{{2, 2}, 1}}) {
        EXPECT_EQ(intcer(circle, other), nullopt);
    }
}

TEST(Circles, ATangentArcRunsFromItsTargetBackToItsStart) {
    const Segment3 tangent{{1, 1, 1}, {2, 1, 1}};
    // The target lies 3 along the tangent and 1 away from it, which gives the radius (9 + 1) / (2
    // * 1) = 5 and a centre 5 below the start, at (1, 1, -4).
    const TangentArc arc = arcrac(tangent, {4, 1, 0}).value();
    EXPECT_EQ(arc.radius, 5);
    ASSERT_THAT(arc.points, SizeIs(11));
    EXPECT_EQ(arc.points.front(), Vec3(4, 1, 0));
    EXPECT_EQ(arc.points.back(), tangent.from);
    for (const Vec3 point : arc.points) EXPECT_NEAR(dist3d(point, {1, 1, -4}), 5, close);

    // Radius 1 would reach this target exactly. The expected point belongs to radius 1.5 and the
    // centre (1, 2.5), so it keeps x = 2 but misses the target.
    const TangentArc widened = arcrac(tangent, {2, 2, 1}).value();
    EXPECT_THAT(widened.points.front(), At(2, 2.5 - std::sqrt(1.25)));
    EXPECT_FALSE(arcrac(tangent, {7, 1, 1}));
}

TEST(Circles, ACornerArcKeepsToTheShortWayRoundWithinItsTolerance) {
    const auto on_circle = [](double degrees) {
        return Vec2(3 * std::cos(degrees * pi / 180), 3 * std::sin(degrees * pi / 180));
    };
    for (const auto& [from, to] : {std::pair(10, 100), {40, -50}, {-50, 40}, {200, 25}}) {
        const Polyline arc = arcdec(0.01, {{0, 0}, 3}, {on_circle(from), on_circle(to)});
        EXPECT_NEAR(path_length(arc), 3 * std::abs(to - from) * pi / 180, 0.02) << from;
        for (std::size_t i = 0; i + 1 < arc.size(); ++i) {
            EXPECT_NEAR(length(segment_of(arc, i).at(0.5)), 3, 0.01 + close) << from;
        }
    }
}

TEST(Circles, ACornerArcBetweenEndsThatDifferByRoundingHasNoPoints) {
    const Segment2 chord{{1003, 1004}, {1003.0001, 1004}};
    EXPECT_THAT(arcdec(0.01, {{1000, 1000}, 5}, chord), ElementsAre(chord.from, chord.to));
}

TEST(Polygons, RingsOfAListAreTestedTogether) {
    // Both squares run the same way round, so the inner one is a hole whatever its orientation.
    // The point (3, 1) is in line with a side of the inner square.
    const auto list = join_pieces(std::vector{square(0, 9), square(3, 6)});
    for (const auto& [point, inside] :
         {std::pair<Vec2, bool>{{1, 4}, true}, {{4, 4}, false}, {{3, 1}, true}, {{20, 4}, false}}) {
        EXPECT_EQ(ptdans(point, list), inside);
        EXPECT_EQ(ptdans(point, list, Locus::outside), !inside);
    }
    EXPECT_FALSE(ptdans({5, 5}, Polyline{{0, 0}, {1, 0}}, Locus::outside));
}

TEST(Polygons, OrientationHoldsAlsoWhenEverySegmentIsShort) {
    for (const Polyline& contour : {square(0, 1), ring(10, 59), ring(1, 100)}) {
        EXPECT_EQ(senspl(contour), Orientation::counter_clockwise);
        EXPECT_EQ(senspl(backwards(contour)), Orientation::clockwise);
    }
}

TEST(Polygons, AnInnerPointIsWellClearOfEveryContour) {
    const InnerPoint middle = ptintr(square(0, 10)).value();
    // The point is 0.05 from the centre along a diagonal, hence 0.05 / sqrt(2), about 0.035,
    // closer to two of the sides.
    EXPECT_NEAR(distance(middle.point, {5, 5}), 0.05, close);
    EXPECT_NEAR(middle.clearance, 5 - 0.05 / std::sqrt(2), 1e-4);

    Polyline unclosed = ring(50, 3000);
    unclosed.resize(2990);
    EXPECT_NEAR(ptintr(unclosed).value().clearance, 49.5, 0.1);

    const InnerPoint between = ptintm(std::vector{ring(10, 90), ring(4, 90)}).value();
    EXPECT_NEAR(length(between.point), 7, 0.36);
    EXPECT_NEAR(between.clearance, 3 - std::abs(length(between.point) - 7), 0.01);

    EXPECT_FALSE(ptintr(Polyline{{0, 0}, {5, 5}, {0, 0}}));
    EXPECT_FALSE(ptintr(Polyline(600, pen_up)));
}

TEST(Polygons, TooManyPointsStopTheProgram) {
    const Scratch scratch;
    EXPECT_EQ(scratch.run_forked([] { (void)ptintr(Polyline(5001)); }).out, "nn > 5000\n");
    EXPECT_EQ(scratch.run_forked([] { (void)chemin(1, 2, Polyline3(301)); }).out, " n > 300\n");
}

TEST(Thinning, StraightAndReversingPointsGoButDriftAndSeparatorsStay) {
    const Vec3 gap = in_space(pen_up);
    EXPECT_EQ(
        lisang(0, Polyline3{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, gap, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}}),
        (Polyline3{{0, 0, 0}, {2, 2, 2}, gap, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(lisang(2, zigzag(5)), (Polyline3{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}));

    // Turns of 0.006 and 0.009 use up the drift, which still holds after the separator.
    const Polyline3 bend{{0, 0, 0},  {1, 0, 0},  {2, 0.006F, 0}, {3, 0.018F, 0}, gap,
                         {10, 0, 0}, {11, 0, 0}, {12, 0, 0},     {13, 0, 0}};
    // (11, 0, 0) stays although it lies on a straight line, because the drift was used up before
    // the separator; after it (12, 0, 0) can go again.
    EXPECT_EQ(lisang(0.01, bend),
              (Polyline3{{0, 0, 0}, {3, 0.018F, 0}, gap, {10, 0, 0}, {11, 0, 0}, {13, 0, 0}}));
}

TEST(Thinning, AReducedContourStaysWithinItsTolerance) {
    const Polyline fine = ring(20, 200);
    const Polyline coarse = redctr(fine);
    // A chord over 8 of these steps sags by 0.158, and over 9 by 0.197 at the nearest vertex.
    EXPECT_THAT(coarse, SizeIs(24));
    for (const Vec2 point : fine) EXPECT_TRUE(ptproc(0, coarse, point, 0.2));
    // A chord over two steps already sags by 0.0099, so at 0.009 no point may go.
    EXPECT_EQ(redctr(fine, 0.009), fine);

    const auto list = join_pieces(std::vector{square(0, 9), square(3, 6)});
    EXPECT_EQ(redctr(list), list);
}

TEST(Thinning, LongListsAreThinnedHarderOrElseLeftWhole) {
    // The count fits every second point: indexes 0 to 11998 give 6000, and the end point 11999
    // makes 6001.
    EXPECT_THAT(lisang(0, zigzag(12000)), SizeIs(6001));
    const Polyline3 gaps(10000, in_space(pen_up));
    EXPECT_EQ(lisang(0, gaps), gaps);
    EXPECT_EQ(reduct(0.2, std::span(gaps).first(5000)).size(), 5000);
}

TEST(Chemin, TakesTheShortestChainAtTheFirstLimitThatGivesOne) {
    const Polyline3 points{{0, 0, 0}, {5, 3, 0}, {6, 0, 70}, {3, 0, 0}, {10, 0, 0}};
    // The hops are 3, 3 and 4 long in x and y; the height of 70 is ignored. The direct hop from 0
    // to 4 is 10 as well, but the chain already exists at a limit of 4.
    const HopPath path = chemin(2, 10, points).value();
    EXPECT_THAT(path.points, ElementsAre(0, 3, 2, 4));
    EXPECT_EQ(path.length, 10);
    EXPECT_THAT(chemin(0, 4, points).value().points, ElementsAre(0, 3, 2, 4));
    EXPECT_THAT(chemin(10, 10, points).value().points, ElementsAre(0, 4));
    EXPECT_FALSE(chemin(1, 3.9, points));
    EXPECT_FALSE(chemin(20, 10, points));
}

TEST(Proximity, ALineAlongAnAxisMeetsTheSidesAndTheEndsOfABand) {
    const Segment2 spine{{0, 0}, {20, 0}};
    EXPECT_THAT(intban(5, {{3, -9}, {3, 9}}, spine),
                ElementsAre(At(3, 5), At(3, -5), At(3, 4), At(3, -4)));
    // The probe starts at x = 10, yet (4, 3) and (-4, 3) are expected: the circles round the
    // spine's ends are met by the endless line.
    EXPECT_THAT(intban(5, {{10, 3}, {30, 3}}, spine),
                ElementsAre(At(20, 3), At(4, 3), At(-4, 3), At(24, 3), At(16, 3)));
    EXPECT_THAT(intban(5, {{0, -9}, {9, 9}}, spine), IsEmpty());
}

TEST(Proximity, SegmentsComeNearSideBySideEndToEndOrByCrossing) {
    const Segment2 base{{0, 0}, {10, 0}};
    for (const Segment2 other : {Segment2{{2, 0.5}, {4, 0.5}}, Segment2{{10.3, 0.4}, {15, 0.4}}}) {
        EXPECT_TRUE(proxsg(base, other, 0.51));
        EXPECT_FALSE(proxsg(base, other, 0.49));
    }
    EXPECT_TRUE(proxsg(base, {{5, -5}, {5, 5}}, 0.1));
}

TEST(Proximity, ACutterHasALittlePlayAgainstTheContour) {
    const Polyline pocket = square(0, 10);
    // The play is a little over the 0.01 given: 0.011 short of the radius still passes, 0.013 does
    // not.
    EXPECT_EQ(ptproc(0.01, pocket, {5, 0.989}, 1), nullopt);
    EXPECT_EQ(ptproc(0.01, pocket, {5, 0.987}, 1), Vec2(5, 0));
    EXPECT_EQ(ptproc(0.01, pocket, {-0.5, -0.5}, 1), Vec2(0, 0));

    EXPECT_FALSE(sgproc(1, pocket, {{2, 0.985}, {8, 0.985}}).meets_contour);
    EXPECT_TRUE(sgproc(1, pocket, {{2, 0.5}, {8, 5}}).meets_contour);
    EXPECT_TRUE(sgproc(1, square(4, 4.5), {{2, 4}, {8, 4}}).meets_contour);
    EXPECT_THAT(sgproc(1, pocket, {{3, 3}, {4, 6}}).least_angle,
                Optional(DoubleNear(std::atan(1. / 3), close)));
    EXPECT_EQ(sgproc(1, pocket, {{0, 0}, {0.09, 0}}).least_angle, nullopt);
}

}  // namespace
}  // namespace fravel::support
