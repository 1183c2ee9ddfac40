/*
 * Tests Detector, which judges whether a holder at a location collides with a part when both are
 * rasterised into grids. Two tests place a single pin by hand at the edge between verdicts. The
 * third compares Detector with PlainScan on random parts, in both the verdict and the statistics
 * gathered so far, which build up from one location to the next.
 */
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "programs/holder/grids/holder_grids.hpp"
#include "programs/holder/grids/part_grids.hpp"
#include "tests/programs/holder/plain_scan.hpp"
#include "tests/programs/holder/shapes.hpp"

namespace fravel::holder {
namespace {

TEST(Detector, ACellThatOnlyTouchesTheHolderCollides) {
    // The radius is 10 and a cell 1 wide, so the pin 11 away from (9, 20) still collides while 12
    // away from (8, 20) is free.
    const Grid holder = create_holder_grids({{0, 0}, {10, 0}, {10, 50}}, {21, 0}, 1).value();
    Grid part = create_part_grids({{0, 40}, {0, 40}}, 1).value();
    rasterise_segment(part, {20, 20, 25}, {20, 20, 25});

    Detector detector(part, holder, 4);
    EXPECT_EQ(detector.test_location({500, 20, -30}), Verdict::coarse_free);
    // The pin is 19.99 above this location; at 20 above, two lines on, it collides.
    EXPECT_EQ(detector.test_location({20, 20, 5.01}), Verdict::free);
    EXPECT_EQ(detector.test_location({8, 20, 0}), Verdict::free);
    EXPECT_EQ(detector.test_location({9, 20, 5}), Verdict::colliding);
    EXPECT_EQ(detector.statistics(), (Statistics{1, 0, false}));
    EXPECT_EQ(detector.test_location({15.9, 20, 2}), Verdict::colliding);
    // The first number counts collisions. The second reaches 3 with the pin 23 above, 3 past the
    // 20 where collisions begin, and the next one, at 21, leaves it there.
    EXPECT_EQ(detector.statistics(), (Statistics{2, 3, false}));
    EXPECT_EQ(detector.test_location({16, 20, 4}), Verdict::colliding);
    // The flag comes with a pin 4 from the axis, equal to the reference given to the detector; 4.1
    // did not set it.
    EXPECT_EQ(detector.statistics(), (Statistics{3, 3, true}));
}

// Were it coarse-free, the Points up to 3.2 tolerances nearer to the pin would go untested.
TEST(Detector, APointNearAPinIsNotCoarseFreeWhenEveryRoundingGoesAgainstIt) {
    const Grid holder =
        create_holder_grids({{0, 0}, {9.1, 0}, {9.1, 50}}, {.clearance = 2}, 1).value();
    Grid part = create_part_grids({{0, 20}, {0, 20}}, 1).value();
    rasterise_segment(part, {9.99, 9.99, 30}, {9.99, 9.99, 30});
    // The pin is 9.11 away in x and y, so 12.88 in all: 1.78 beyond the radius plus clearance of
    // 11.1, and free but not by enough to skip nearby Points.
    EXPECT_EQ(Detector(part, holder, std::nullopt).test_location({19.1, 19.1, 0}), Verdict::free);
}

TEST(Detector, AgreesExactlyWithThePlainScan) {
    std::mt19937 random(5);
    const auto between = [&](double low, double high) {
        return std::uniform_real_distribution(low, high)(random);
    };
    std::map<Verdict, int> verdicts;
    for (const auto& [name, profile] : holder_shapes()) {
        for (int trial = 0; trial < 12; ++trial) {
            const auto tolerance = static_cast<float>(between(0.15, 1.5));
            const Grid holder = create_holder_grids(profile, {8, between(0, 1)}, tolerance).value();
            Grid part = create_part_grids({{980, 1020}, {-15, 15}}, tolerance).value();
            const auto anywhere = [&](double margin, double low, double high) {
                return Vec3(between(980 - margin, 1020 + margin),
                            between(-15 - margin, 15 + margin), between(low, high));
            };
            // The first trial has pins alone; each later one adds a segment.
            for (int i = 0; i < trial; ++i) tracseg(part, {anywhere(0, 0, 20), anywhere(0, 0, 20)});
            for (int i = 0; i < 10; ++i) {
                const Vec3 pin = anywhere(0, 0, 20);
                tracseg(part, {pin, pin});
            }

            // Often anew: once the statistics are at their extremes, a lost cell would not show.
            for (int run = 0; run < 20; ++run) {
                // Every fourth run goes without a reference.
                const auto reference = run % 4 == 0 ? std::nullopt : std::optional(between(0, 4));
                Detector detector(part, holder, reference);
                PlainScan plain(part, holder, reference);
                for (int i = 0; i < 15; ++i) {
                    // Points reach 12 beyond the part on each side, so that all three verdicts
                    // occur.
                    const Vec3 point = anywhere(12, -12, 14);
                    const Verdict verdict = plain.test_location(point);
                    ASSERT_EQ(detector.test_location(point), verdict) << name;
                    ASSERT_EQ(detector.statistics(), plain.statistics()) << name;
                    ++verdicts[verdict];
                }
            }
        }
    }
    for (const Verdict verdict : {Verdict::coarse_free, Verdict::free, Verdict::colliding}) {
        // Agreement means little for a verdict that hardly comes up, so each needs a fair share of
        // the 3600 locations per shape.
        EXPECT_GT(verdicts[verdict], 2000);
    }
}

}  // namespace
}  // namespace fravel::holder
