/*
 * Checks decpol, which moves the contours of a pocket inwards by a distance, and boucle, which
 * looks for a chain running into its own earlier part. A region with an outline and holes is
 * turned into one point list, passed to decpol, and the resulting loops are split again. They are
 * judged by the region's own depth measure and by areas known in closed form, not by stored point
 * lists alone. Further tests drive decpol into its error codes and its fallbacks to a wider
 * distance.
 */
#include "support/maths/offset.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <gmock/gmock.h>

#include "support/maths/point_lists.hpp"
#include "tests/kit/regions.hpp"

namespace fravel::support {
namespace {

using namespace kit;
using namespace testing;
using std::numbers::pi;

Polyline closed(const Polygon& polygon, Orientation orientation) {
    Polyline contour(polygon.begin(), polygon.end());
    contour.push_back(contour.front());
    // The area is positive for a counter-clockwise contour, so a negative product means the wrong
    // direction. Reversing after the closing point was added keeps the contour closed.
    if (signed_area(contour) * static_cast<int>(orientation) < 0) std::ranges::reverse(contour);
    return contour;
}

std::vector<Vec2> contours_of(const FlatRegion& region) {
    std::vector<Polyline> contours{closed(region.outline, Orientation::counter_clockwise)};
    for (const Polygon& hole : region.holes)
        contours.push_back(closed(hole, Orientation::clockwise));
    // join_pieces ends even a single contour with pen_up; decpol returns no points for a contour
    // that lacks it.
    return join_pieces(contours);
}

double area_of(std::span<const Polyline> loops) {
    double area = 0;
    for (const Polyline& loop : loops) area += signed_area(loop);
    return area;
}

/// The loops of an offset, each checked to be closed and to keep its distance on the pocket's side.
std::vector<Polyline> checked_offset(const FlatRegion& region, double distance,
                                     double widened = 0) {
    constexpr double tolerance = 0.012;
    const PocketOffset offset = decpol(distance, contours_of(region));
    EXPECT_EQ(offset.error, OffsetError::none);

    std::vector<Polyline> loops = split_pieces(offset.points);
    // A single loop comes back without a separator, which lets other tests pass offset.points
    // straight to signed_area.
    EXPECT_EQ(std::ranges::count(offset.points, pen_up), loops.size() == 1 ? 0 : loops.size());
    for (const Polyline& loop : loops) {
        EXPECT_EQ(loop.front(), loop.back());
        for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
            EXPECT_NEAR(region.depth_of(loop[i]), distance + widened, tolerance);
            // Between vertices only the lower bound matters: a chord across an arc round a corner
            // comes slightly closer to the wall than its ends do.
            EXPECT_GT(region.depth_of(segment_of(loop, i).at(0.5)), distance + widened - tolerance);
        }
    }
    return loops;
}

const Polygon square = rectangle({0, 0}, {10, 10});

TEST(Decpol, ASquareShrinksToItsFourCorners) {
    EXPECT_EQ(decpol(1, contours_of({square})).points,
              (Polyline{{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}));
}

TEST(Decpol, AreasMatchTheirClosedFormsWhereverThePocketLies) {
    struct Case {
        const char* name;
        FlatRegion region;
        std::size_t loops;
        double area;
    };
    // Between the two arcs at a mouth 1 wide, beyond the line of the wall's offset.
    const double mouth = 1 - std::sqrt(3) / 4 - pi / 6;
    const Polygon room = rectangle({0, 0}, {20, 20});
    // Islands grow and are subtracted from 18 * 18 = 324: a 4 by 4 island takes 16 + 4 * 4 + pi,
    // with quarter circles at its corners. The two side by side count as one of 9 by 4, 36 + 26 +
    // pi, less a notch at either end of their gap.
    const Case cases[] = {
        {"square", {square}, 1, 64},
        {"too narrow", {rectangle({0, 0}, {1.5, 1.5})}, 0, 0},
        {"L", {{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}}, 1, 29 - pi / 4},
        {"island", {room, {rectangle({8, 8}, {12, 12})}}, 2, 324 - (32 + pi)},
        {"island by a wall", {room, {rectangle({8, 0.5}, {12, 6})}}, 1, 324 - (34 + pi / 2)},
        {"islands side by side",
         {room, {rectangle({5, 8}, {9, 12}), rectangle({10, 8}, {14, 12})}},
         2,
         324 - (62 + pi - 2 * mouth)},
        {"round island of short segments", {room, {circle({10, 10}, 0.5)}}, 2, 324 - 2.25 * pi},
        {"neck",
         {{{0, 0},
           {10, 0},
           {10, 4.5},
           {15, 4.5},
           {15, 0},
           {25, 0},
           {25, 10},
           {15, 10},
           {15, 5.5},
           {10, 5.5},
           {10, 10},
           {0, 10}}},
         2,
         2 * (64 + mouth)},
    };
    // Chords within 0.01 of a whole circle of radius 1 miss 0.042 of its area.
    constexpr double lost_to_chords = 0.06;
    for (const auto& [name, region, loop_count, area] : cases) {
        for (const auto& [degrees, shift] :
             {std::pair<double, Vec2d>{0, {0, 0}}, {90, {0, 0}}, {33, {-900, 1500}}}) {
            SCOPED_TRACE(name + (" at " + std::to_string(degrees)));
            const auto loops = checked_offset(placed(region, degrees, shift), 1);
            EXPECT_THAT(loops, SizeIs(loop_count));
            EXPECT_NEAR(area_of(loops), area, lost_to_chords);
        }
    }
}

TEST(Decpol, AnIslandAloneGetsItsOutline) {
    const PocketOffset offset =
        decpol(1, join_pieces(std::array{closed(square, Orientation::clockwise)}));
    EXPECT_NEAR(signed_area(offset.points), -(140 + pi), 0.042);
    for (const Vec2 point : offset.points)
        EXPECT_NEAR(distance_to_boundary(square, point), 1, 1e-5);
}

TEST(Decpol, EnclosesAllThatACutterReachesAmongIslands) {
    for (std::uint32_t seed = 0; seed < 4; ++seed) {
        SCOPED_TRACE(seed);
        const FlatRegion region = random_region(seed);
        const double distance = 2.0 + 2 * seed;
        const auto list = join_pieces(checked_offset(region, distance));
        const Box2 box = box_of(closed(region.outline, Orientation::clockwise));
        for (double x = box.x.min; x < box.x.max; x += 4) {
            for (double y = box.y.min; y < box.y.max; y += 4) {
                const double room = region.depth_of({x, y}) - distance;
                // Points this close to the offset line are left out, as its own tolerance of 0.012
                // could put them on either side.
                if (std::abs(room) < 0.02) continue;
                EXPECT_EQ(ptdans({x, y}, list), room > 0) << x << ", " << y;
            }
        }
    }
}

TEST(Decpol, TheWayOutOfASlotAsWideAsTheCutterDoesNotGouge) {
    const FlatRegion slotted{
        {{0, 0}, {20, 0}, {20, 5}, {11, 5}, {11, 8}, {10, 8}, {10, 5}, {0, 5}}};
    EXPECT_THAT(checked_offset(slotted, 0.5), ElementsAre(Contains(Vec2(10.5, 7.5))));
}

TEST(Decpol, OffsetsThatRunAlongEachOtherAreJoinedALittleWider) {
    // The island stands 2 from the wall, twice the distance, so both offsets would run along y =
    // 1. At 1.05 they overlap and merge into one loop.
    const FlatRegion region{rectangle({0, 0}, {20, 20}), {rectangle({8, 2}, {12, 6})}};
    EXPECT_THAT(checked_offset(region, 1, 0.05), SizeIs(1));
}

TEST(Decpol, AnOffsetThatDoesNotCloseIsMadeWiderOnASimplifiedContour) {
    const Polygon outline{{4, 0},         {4.29, 1.2},   {-1.41, 3.96},
                          {-2.73, -7.69}, {0.23, -3.31}, {0.79, -3.82},
                          {1.75, -4.92},  {4.26, -6.04}, {7.95, -3.45}};
    const FlatRegion region{outline};
    const PocketOffset offset = decpol(2.5, contours_of(region));
    EXPECT_EQ(offset.error, OffsetError::none);
    EXPECT_GT(signed_area(offset.points), 0);
    // The distance asked for was 2.5; the points lie at 2.75, a tenth wider.
    for (const Vec2 point : offset.points) EXPECT_NEAR(region.depth_of(point), 2.75, 0.012);
}

TEST(Decpol, AContourNeedsItsSeparatorAndMustNearlyClose) {
    const auto ending_at = [](Vec2 last) {
        return Polyline{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, last, pen_up};
    };
    // A gap of 0.1 is closed and the doubled (10, 0) does no harm, so the area is 8 * 8. A gap of
    // 0.3 or a coordinate that is not a number counts as open.
    EXPECT_NEAR(signed_area(decpol(1, ending_at({0, 0.1})).points), 64, 1e-4);
    EXPECT_EQ(decpol(1, ending_at({0, 0.3})).error, OffsetError::open_contour);
    EXPECT_EQ(decpol(1, Polyline{{0, 0}, {9, 0}, {9, std::nan("")}, {0, 0}, pen_up}).error,
              OffsetError::open_contour);
    EXPECT_THAT(decpol(1, closed(square, Orientation::counter_clockwise)).points, IsEmpty());
    EXPECT_THAT(decpol(0, contours_of({square})).points, IsEmpty());
}

TEST(Decpol, AFailureIsNotHiddenByAContourThatSucceeds) {
    Polyline list{{40, 30}, {70, 0}, {30, 10}, {70, 50}, {0, 0}, {40, 30}, pen_up};
    EXPECT_EQ(decpol(2, list).error, OffsetError::not_closed);

    const auto sound = contours_of({rectangle({100, 0}, {110, 10})});
    list.insert(list.end(), sound.begin(), sound.end());
    const PocketOffset offset = decpol(2, list);
    // The sound contour still yields its 6 by 6 loop, so points may be present together with an
    // error; callers have to look at both.
    EXPECT_EQ(offset.error, OffsetError::not_closed);
    EXPECT_EQ(signed_area(offset.points), 36);
}

TEST(Decpol, TangledContoursCannotBeJoined) {
    const Polyline list{{50, 30}, {50, 40}, {10, 40}, {50, 30}, pen_up, {10, 60},
                        {30, 70}, {50, 20}, {50, 70}, {10, 60}, pen_up};
    EXPECT_EQ(decpol(2, list).error, OffsetError::not_joined);
}

TEST(Decpol, AFullTableIsAnError) {
    const auto strip = [](int points) {
        Polygon outline{{0, 10}};
        for (int i = 1; i < points; ++i) outline.emplace_back(i, 0);
        return FlatRegion{outline};
    };
    FlatRegion many_islands{rectangle({-5, -5}, {2000, 5})};
    for (int i = 0; i < 499; ++i)
        many_islands.holes.push_back(rectangle({4. * i, 0}, {4. * i + 1, 1}));
    FlatRegion grating{rectangle({-5, -5}, {120, 120})};
    for (int i = 0; i < 27; ++i) {
        grating.holes.push_back(rectangle({4. * i + 3, 0}, {4. * i + 4, 112}));
        grating.holes.push_back(rectangle({0, 4. * i + 3}, {112, 4. * i + 4}));
    }
    // The limits are reached in different ways: long outlines, 500 contours in one list, and 27 by
    // 27 bars that cross in 729 places.
    for (const FlatRegion& region : {strip(20000), strip(10000), many_islands, grating}) {
        EXPECT_EQ(decpol(0.5, contours_of(region)).error, OffsetError::table_full);
    }
}

TEST(Boucle, LooksBackOnlyAsFarAsItIsToldAndOverTheEndOfTheChain) {
    const Polyline chain{{0, 0}, {9, 0}, {9, 5}, {5, 5}, {5, 0.04}, {0, -9}, {0, 0}};
    EXPECT_TRUE(boucle(chain, 4, 3));
    EXPECT_FALSE(boucle(chain, 4, 2));

    const Polyline wrapped{{0, 0}, {0.04, 2}, {9, 0}, {9, 9}, {0, 9}, {0, 0}};
    // The point (0.04, 2) lies 0.04 from the closing side, which stands at the end of the list, so
    // the search has to wrap round.
    EXPECT_TRUE(boucle(wrapped, 1, 3));
    EXPECT_FALSE(boucle(wrapped, 1, 2));
}

}  // namespace
}  // namespace fravel::support
