// The offset of contours, the union of loops and the smoothing of arcs.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "programs/flatfin/contour/cleaning.hpp"
#include "programs/flatfin/contour/decbou.hpp"
#include "programs/flatfin/contour/decens.hpp"
#include "programs/flatfin/contour/recarc.hpp"
#include "programs/flatfin/contour/unibou.hpp"
#include "support/run/trterror.hpp"
#include "tests/programs/flatfin/contours.hpp"

namespace fravel::flatfin {
namespace {

using kit::Polygon;
using std::numbers::pi;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pointwise;

// Reduces loops to figures that depend neither on the order of the loops nor on where each one
// starts. A loop counts as closed when its ends lie within 0.002. The area keeps its sign, so
// counter-clockwise material is positive and a clockwise hole negative. The order runs from large
// to small, and the lists of expected areas have to be written that way too, as in {324, -140 -
// pi}.
std::vector<double> areas_of(const Loops& loops) {
    std::vector<double> areas;
    for (const Polyline& loop : loops) {
        EXPECT_LT(distance(loop.front(), loop.back()), 0.002);
        areas.push_back(signed_area(loop));
    }
    std::ranges::sort(areas, std::greater());
    return areas;
}

/// How far the loops stray from the distance `offset`, at their vertices and between them.
double error_of(const Loops& loops, const Polyline& contour, double offset) {
    // Starts at 0, so an empty set of loops also yields 0. A caller has to check the number of
    // loops separately, or a lost result would pass for a perfect one.
    double error = 0;
    for (const Polyline& loop : loops) {
        for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
            // The far end, t = 1, is left out because it is the start of the next segment, and in
            // a closed loop the last point repeats the first.
            for (const double t : {0.0, 0.25, 0.5, 0.75}) {
                const double gap = distance_to_polyline(contour, segment_of(loop, i).at(t));
                error = std::max(error, std::abs(gap - offset));
            }
        }
    }
    return error;
}

// Each shape is offset in four placements and must give the same areas in all of them, since
// turning and shifting change no area. The farthest placement, 3000 and -2000 away, also shows
// whether precision holds far from the origin.
TEST(Offset, GivesTheKnownAreasHoweverTheShapeIsPlaced) {
    const Polygon rooms{{0, 0},   {20, 0},  {20, 9},  {30, 9},  {30, 0},  {50, 0},
                        {50, 20}, {30, 20}, {30, 11}, {20, 11}, {20, 20}, {0, 20}};
    const Polygon ell{{0, 0}, {90, 0}, {90, 40}, {40, 40}, {40, 90}, {0, 90}};
    // Where two circles of radius 2 about the neck's corners meet, a room gains a small tip.
    const double room = 16 * 16 + 4 - std::sqrt(3) - 2 * pi / 3;
    // The figures follow from plain geometry. A hole of side 10 grown by 1 has 100 + 4 * 10 + pi,
    // the last term being four rounded corners. For the merging holes, 21 * 12 spans both, 20 is
    // their two outer flanks, and 0.087 is the pair of notches between facing corners, each 1 -
    // sqrt(3) / 4 - pi / 6. The case "tiny" would leave a strip 28 by 0.06, which is expected to
    // vanish.
    const struct {
        const char* name;
        std::vector<Polygon> material;
        std::vector<Polygon> holes;
        float offset;
        std::vector<double> areas;
    } cases[] = {
        {"square", {square({0, 0}, 10)}, {}, 1, {64}},
        {"hole", {}, {square({0, 0}, 10)}, 1, {-140 - pi}},
        {"hole, by less than the least arc", {}, {square({0, 0}, 10)}, 0.15F, {-106.07}},
        {"frame", {square({0, 0}, 20)}, {square({5, 5}, 10)}, 1, {324, -140 - pi}},
        {"hole that reaches the rim",
         {square({0, 0}, 30)},
         {square({10, 1}, 10)},
         2,
         {26 * 26 - (10 * 11 + 2 * 2 * 9 + 2 * pi)}},
        {"holes that merge",
         {square({0, 0}, 40)},
         {square({8, 10}, 10), square({19, 10}, 10)},
         1,
         {38 * 38, -(21 * 12 + 20 + pi - 0.087)}},
        {"disc", {kit::circle({}, 6)}, {}, 2, {16 * pi}},
        {"neck", {rooms}, {}, 2, {room, room}},
        {"wide offset", {ell}, {}, 15, {60 * 10 + 50 * 10 + 225 * (1 - pi / 4)}},
        {"used up", {kit::rectangle({0, 0}, {30, 2})}, {}, 1.5, {}},
        {"thinner than the offset", {kit::rectangle({0, 0}, {30, 0.5})}, {}, 3, {}},
        {"tiny", {kit::rectangle({0, 0}, {30, 2.06})}, {}, 1, {}},
    };
    for (const auto& [name, material, holes, offset, areas] : cases) {
        for (const auto& [degrees, shift] :
             {std::pair{0, Vec2d{}}, {33, {-7, 3}}, {180, {}}, {250, {3000, -2000}}}) {
            // Material comes first and counter-clockwise, holes follow clockwise. With these
            // directions one positive offset shrinks the material and widens the holes.
            Loops contours;
            for (const Polygon& shape : material) {
                contours.push_back(counter_clockwise(kit::placed(shape, degrees, shift)));
            }
            for (const Polygon& shape : holes) {
                contours.push_back(clockwise(kit::placed(shape, degrees, shift)));
            }
            const Offset result = decens(contours, offset);
            EXPECT_FALSE(result.failed()) << name << ' ' << degrees;
            // Pointwise also compares the number of entries, so a missing or surplus loop shows
            // even where its area is tiny.
            EXPECT_THAT(areas_of(result.loops), Pointwise(DoubleNear(0.2), areas))
                << name << ' ' << degrees;
        }
    }
}

// For these contours no area is worked out by hand. What is checked is the property that defines
// an offset: each point of the result lies at the asked distance from the contour. A clockwise
// contour is offset outwards, as in the last case.
TEST(Offset, KeepsItsDistanceFromAwkwardContours) {
    // clang-format off
    const struct {
        const char* name;
        Polyline contour;
        float offset;
        std::size_t loops;
    } cases[] = {
        {"needle", {{0, 0}, {20, 0}, {20, 20}, {10, 20}, {10, 8}, {10, 20}, {0, 20}, {0, 0}}, 2, 1},
        {"needle that turns the wrong way",
         {{0, 0}, {20, 0}, {20, 20}, {9.9999, 20}, {10, 8}, {10.0001, 20}, {0, 20}, {0, 0}}, 2, 1},
        {"twisted tip",
         {{0.0615, -0.1224}, {0.0669, -0.1252}, {0.7358, 0.0536}, {2.7, 1.1}, {4.019, -0.1224},
          {0.0615, -0.1224}}, 2, 1},
        {"link round a corner, with a farther chain in sight",
         {{90, 5}, {90, 60}, {80, 60}, {84.41314, 41.80927}, {70.9073, 32.35672}, {27, 60},
          {12, 28}, {64, 30}, {66, 5}, {90, 5}}, 3.75, 3},
        {"nearest link cuts across the region",
         {{-9, 28}, {-40, -1}, {-41.5, 0.1}, {-45.3, -4.2}, {-15.3, 1.9}, {-7, -4}, {-5, 0.3},
          {-17.46, 5.62}, {-9, 28}}, 1.4F, 2},
        {"link at a narrow neck",
         {{141.673, -127.576}, {146.999, -95.515}, {142, -45}, {139.7775, -94.89807},
          {139.3878, -95.56599}, {131, -97}, {127, -78}, {111, -85}, {125, -98}, {128, -122},
          {141.673, -127.576}}, 3.75, 2},
        {"corner at a neck that is all but closed",
         {{0, 0}, {40, 0}, {40, 4}, {20, 2.03}, {0, 4}, {0, 0}}, 1, 1},
        {"waves inwards", counter_clockwise(wavy_ring(9, 5)), 4, 1},
        {"waves outwards", clockwise(wavy_ring(9, 5)), 12, 1},
    };
    // clang-format on
    for (const auto& [name, contour, offset, loops] : cases) {
        // Passes the one contour as a span of length 1, without building a list around it.
        const Offset result = decens({&contour, 1}, offset);
        // The count has to be checked beside the distance, because error_of() finds no error in a
        // result without loops.
        EXPECT_EQ(areas_of(result.loops).size(), loops) << name;
        EXPECT_LT(error_of(result.loops, contour, offset), 0.07) << name;
    }
}

// Both ways of being large are tried: many small contours at once, and one contour with many
// points.
TEST(Offset, HasNoLimitOnPointsOrPieces) {
    Loops pockets;
    // The squares have side 4 and start 5 apart, so neighbours keep a gap of 1. Offset inwards by
    // 1, each one leaves its own square of side 2, which makes 600 loops.
    for (int i = 0; i < 600; ++i) pockets.push_back(counter_clockwise(square({5.0 * i, 0}, 4)));
    EXPECT_EQ(decens(pockets, 1).loops.size(), 600);

    const Polyline ring = counter_clockwise(wavy_ring(520, 2));
    const Loops loops = decens({&ring, 1}, 0.5).loops;
    // For a small distance d, an offset inwards takes about d times the length of the contour off
    // its area. The exact formula for a smooth curve adds pi * d * d, here 0.8, which vanishes
    // within the tolerance of 100.
    EXPECT_THAT(areas_of(loops),
                ElementsAre(DoubleNear(signed_area(ring) - 0.5 * path_length(ring), 100)));
}

TEST(Offset, ClosesSmallGapsAndRefusesWhatItCannotDo) {
    // A square of side 10 whose last point stops `gap` short of its first. With a gap of 0 it is
    // properly closed, which lets the later lines test failures that have nothing to do with
    // closing.
    const auto with_gap = [](double gap) {
        return Loops{{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, gap}}};
    };
    // A gap of 0.1 is bridged. The order of points is left open, but (1, 1) must occur twice,
    // because the resulting loop repeats the point at which it starts.
    EXPECT_THAT(decens(with_gap(0.1), 1).loops,
                ElementsAre(testing::UnorderedElementsAre(Vec2(1, 1), Vec2(1, 1), Vec2(9, 1),
                                                          Vec2(9, 9), Vec2(1, 9))));
    // A gap of 0.3 is reported as an open contour, while the closed square below fails for a
    // different reason: its offset of 0.005 cannot be carried out. The two errors have to stay
    // distinct.
    EXPECT_EQ(decens(with_gap(0.3), 1).error, OffsetError::open_contour);
    EXPECT_EQ(decens(with_gap(0), 0.005F).error, OffsetError::failed_offset);
    // program_id() is state that outlasts the calls, so this line belongs after the failed offset
    // and before the next call.
    EXPECT_THAT(support::program_id(), HasSubstr("ch_obj2"));
    EXPECT_EQ(decbou(with_gap(0)[0], 0.009F), std::nullopt);

    // Neither chain encloses anything usable: the first has three points with its ends 9 apart,
    // the second is one point five times over. Such scraps are passed over without an error,
    // unlike the open square above.
    const Offset of_scraps = decens(Loops{{{0, 0}, {5, 5}, {9, 0}}, Polyline(5, {1, 1})}, 1);
    EXPECT_FALSE(of_scraps.failed());
    EXPECT_THAT(of_scraps.loops, IsEmpty());
}

TEST(Offset, DoesNotTakeAPocketThatItCannotCloseForUsedUp) {
    // An island touches the wall, and the chaining has gone round it the wrong way.
    const Polyline pocket{{0, 0},  {30, 0}, {40, 10}, {30, 20}, {20, 10},
                          {30, 0}, {60, 0}, {60, 40}, {0, 40},  {0, 0}};
    // The diamond from (30, 0) runs counter-clockwise, just like the outer wall, so it does not
    // read as a hole. The answer has to be nullopt, which means failure; an empty result would
    // tell the caller that the pocket is used up.
    EXPECT_EQ(decbou(pocket, 2), std::nullopt);
}

TEST(Cleaning, OrdersZigzagsAndDropsCurvedSlivers) {
    // The path runs up the diagonal to 5, steps back to 4.99 and goes on to 9. No point is lost;
    // the two middle ones change places so that the path only moves forward. The expected value
    // stands in parentheses because the commas within its braces would otherwise split the macro's
    // arguments.
    EXPECT_EQ(without_zigzags(Polyline{{0, 0}, {5, 5}, {4.99, 4.99}, {9, 9}}),
              (Polyline{{0, 0}, {4.99, 4.99}, {5, 5}, {9, 9}}));

    // Builds a strip along the parabola y = 0.03 x * x, out along the lower edge and back along
    // the upper. `width` is measured vertically. Near the ends, where the slope is almost 0.6, the
    // strip is only about 0.86 of that across, so 0.12 becomes roughly 0.10.
    const auto bent_strip = [](double width) {
        Polygon strip;
        for (int i = -10; i <= 10; ++i) strip.push_back({1.0 * i, 0.03 * i * i});
        for (int i = 10; i >= -10; --i) strip.push_back({1.0 * i, 0.03 * i * i + width});
        return Loops{counter_clockwise(strip)};
    };
    // The bend matters: the strip's bounding box is 20 wide and over 3 high, so it cannot be
    // recognised as a sliver by its extent, only by its width along the way.
    EXPECT_THAT(cleaned_pieces(bent_strip(0.07)), IsEmpty());
    EXPECT_EQ(cleaned_pieces(bent_strip(0.12)).size(), 1);
}

TEST(Cleaning, DropsAPointThatCurlsBackWhicheverWayTheLoopLies) {
    const Polygon curled{{0, 0},     {2, 0},     {4, 0},      {8, 0}, {12, 0},
                         {12.5, -1}, {11.5, -1}, {11, -0.02}, {5, 5}, {0, 5}};
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const Polyline loop = counter_clockwise(kit::placed(curled, degrees, {}));
        Polyline expected = loop;
        // Index 7 is (11, -0.02). The shape already runs counter-clockwise, so its points are
        // expected to keep their order and the index still fits after placing. Everything else
        // must survive, including (2, 0), (4, 0) and (8, 0), which lie on one straight side.
        expected.erase(expected.begin() + 7);
        EXPECT_THAT(cleaned_loops({loop}), ElementsAre(expected)) << degrees;
    }
}

TEST(Union, KeepsTheBoundaryOfMaterialLessHoles) {
    const Polyline big = counter_clockwise(square({0, 0}, 10));
    // What a tool leaves at the tip of a narrowing pass: half the sides that a vote would sample
    // find it too thin to step into.
    const Polyline sliver{{20, 7.1F},      {24.92F, 0.56F}, {25.35F, 0}, {24.98F, 0.54F},
                          {24.82F, 0.79F}, {21.17F, 7.4F},  {20, 7.1F}};
    // Crosses the top one step of a stored real away from two corners of its own.
    const float above_top = std::nextafter(10.0F, 11.0F);
    // Runs clockwise and is therefore a hole, 2 wide and 4 deep. It takes 8 from the 100 of the
    // big square, hence the 92 expected below.
    const Polyline notch{{4, above_top}, {6, above_top}, {6, 6}, {4, 6}, {4, above_top}};
    // Of a run, cut down: they cross twice 0.0075 apart, where the tests of the two short stretches
    // between them disagree, and one of those is left over.
    const Loops crossing_twice{{{-3047.02515F, 687.645691F},
                                {-3002.97119F, 719.881287F},
                                {-2997.12573F, 719.812073F},
                                {-2996.69434F, 720.008728F},
                                {-2997.125F, 689.98291F},
                                {-2995.47461F, 735.609924F},
                                {-3047.02515F, 687.645691F}},
                               {{-3030.05566F, 721.942139F},
                                {-2996.76221F, 719.898743F},
                                {-2997.27808F, 719.776917F},
                                {-3030.05566F, 721.942139F}}};
    const auto material = [](Vec2d low, double side) {
        return counter_clockwise(square(low, side));
    };
    const auto hole = [](Vec2d low, double side) { return clockwise(square(low, side)); };
    using enum UnionMode;
    // The modes differ in what becomes of loops that overlap or enclose one another. Two squares
    // that share a 3 by 3 corner give 100 + 25 - 9 = 116 when joined, but stay 100 and 25 under
    // `copy`. A hole of side 12 round the big square removes it under `hole_swallows`, while
    // `all_stay` returns both.
    const struct {
        const char* name;
        Loops loops;
        UnionMode mode;
        std::vector<double> areas;
    } cases[] = {
        {"apart", {big, material({20, 0}, 5)}, hole_swallows, {100, 25}},
        {"overlapping", {big, material({7, 7}, 5)}, hole_swallows, {116}},
        {"overlapping, copied", {big, material({7, 7}, 5)}, copy, {100, 25}},
        {"hole inside", {big, hole({3, 3}, 2)}, hole_swallows, {100, -4}},
        {"hole outside", {big, hole({20, 3}, 2)}, hole_swallows, {100}},
        {"hole across", {big, clockwise(kit::rectangle({3, -1}, {5, 11}))}, all_stay, {50, 30}},
        {"material in a hole",
         {big, hole({2, 2}, 6), material({4, 4}, 2)},
         by_depth,
         {100, 4, -36}},
        {"swallowed", {big, hole({-1, -1}, 12)}, hole_swallows, {}},
        {"not swallowed", {big, hole({-1, -1}, 12)}, all_stay, {100, -144}},
        {"large hole beside", {big, hole({20, 0}, 12)}, by_depth, {100}},
        {"thin sliver", {big, sliver}, by_depth, {100, 4.6715}},
        {"hole that crosses just past its corners", {big, notch}, by_depth, {92}},
        {"loops that cross twice a hair apart",
         crossing_twice,
         hole_swallows,
         {157.3976, 130.9352, 0}},
    };
    for (const auto& [name, loops, mode, areas] : cases) {
        // value() throws when the union was refused, so a refusal fails the test instead of being
        // compared with an empty list.
        EXPECT_THAT(areas_of(unibou(loops, mode).value()), Pointwise(DoubleNear(1e-4), areas))
            << name;
    }
    // The ends of this loop lie 0.5 apart. One such loop makes the whole union fail, although
    // `big` on its own is sound.
    const Polyline gaping{{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0.5}};
    EXPECT_EQ(unibou({gaping, big}, all_stay), std::nullopt);
}

// Gives steps + 1 points on a circle about the origin, counter-clockwise from (radius, 0). The arc
// spans steps * step radians, so 200 steps of pi / 100 make a full circle whose last point falls
// on the first, up to rounding.
Polyline arc_of(double radius, int steps, double step) {
    Polyline points;
    for (int i = 0; i <= steps; ++i) {
        points.push_back({radius * std::cos(i * step), radius * std::sin(i * step)});
    }
    return points;
}

TEST(Arcs, CircleIsSampledAfresh) {
    const ArcCoded coded = recarc(arc_of(10, 200, pi / 100), 0.01, 500);
    EXPECT_THAT(support::program_id(), HasSubstr("ch_obj1"));
    // Counts the entries that hold the second alternative of the variant, by using its index() as
    // the projection.
    EXPECT_EQ(std::ranges::count(coded, 1, &ArcCoded::value_type::index), 3);

    const Polyline points = genarc(coded, 0.01);
    // On a radius of 10, a chord over 0.0894 radians strays 10 * (1 - cos(0.0447)) = 0.01 from the
    // arc, which is the tolerance given. That makes about 70 points in place of the 201 that went
    // in.
    EXPECT_NEAR(static_cast<double>(points.size()), 2 * pi / 0.0894, 5);
    // A polygon of about 70 corners inscribed in the circle has some 0.42 less area than the
    // circle itself, so a tolerance of 0.5 just admits it.
    EXPECT_NEAR(signed_area(points), 100 * pi, 0.5);
    EXPECT_EQ(points.front(), points.back());
    for (const Vec2 point : points) EXPECT_NEAR(length(point), 10, 0.002);
}

TEST(Arcs, WhatIsNoArcStaysAsItIs) {
    Polyline short_arc = arc_of(10, 2, 0.05);
    short_arc.insert(short_arc.begin(), {10, -30});
    short_arc.push_back({0, 40});
    // Three ways to miss being an arc: three points between long straight sides, a radius of 600
    // where 500 is passed to recarc(), and steps of 0.3 radians, whose chords stray 0.11 from a
    // radius of 10 where 0.01 is allowed. Points have to come back exactly, not just closely.
    for (const Polyline& points : {short_arc, arc_of(600, 20, 0.005), arc_of(10, 12, 0.3)}) {
        EXPECT_EQ(genarc(recarc(points, 0.01, 500), 0.01), points);
    }
    Polyline loop = counter_clockwise(square({0, 0}, 7));
    const Polyline again = genarc(recarc(loop, 0.01, 500), 0.01);
    // For the square, the round trip returns the points that went in followed by the first one
    // once more, so the expected loop is extended to match.
    loop.push_back(loop.front());
    EXPECT_EQ(again, loop);
}

}  // namespace
}  // namespace fravel::flatfin
