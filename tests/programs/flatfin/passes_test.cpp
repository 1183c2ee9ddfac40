// The passes and the rest material: the tool's settings, then the real program on swept regions.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/space/box.hpp"
#include "programs/flatfin/passes/calpas.hpp"
#include "support/run/trterror.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/patterns.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/sweeps.hpp"
#include "tests/kit/tagged_files.hpp"
#include "tests/kit/tool_files.hpp"
#include "tests/programs/flatfin/contours.hpp"
#include "tests/programs/flatfin/pass_judge.hpp"

namespace fravel::flatfin {
namespace {

using kit::FlatRegion;
using std::numbers::pi;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pointwise;

/// A square from the origin, with a hole at `hole_distance` from its left side unless that is 0.
PointList square_group(double side, double hole_distance = 0) {
    // The outline runs counter-clockwise and the hole clockwise. The hole has side 10 and starts
    // at y = 15, so in a square of side 40 it is nearest to the left wall.
    Loops contours{counter_clockwise(square({0, 0}, side))};
    if (hole_distance > 0) contours.push_back(clockwise(square({hole_distance, 15}, 10)));
    return join_pieces(contours);
}

struct GroupPasses {
    Loops loops;
    Loops rest;
    PassStatus status = PassStatus::complete;
};

// Runs calpas() and sorts what it hands to the callback into passes and rest material. Each call
// may carry several loops in one list of entries, which split_pieces() takes apart; loops keep the
// order in which they arrive.
GroupPasses passes_of(const PointList& group, const PassSettings& settings) {
    GroupPasses passes;
    passes.status = calpas(group, settings, [&](LoopKind kind, std::span<const Vec2> entries) {
        Loops& loops = kind == LoopKind::pass ? passes.loops : passes.rest;
        for (const Polyline& loop : split_pieces(entries)) loops.push_back(loop);
    });
    return passes;
}

// Adds up signed areas, so clockwise holes in the rest material are subtracted from the loops
// round them.
double area_of(const Loops& loops) {
    double area = 0;
    for (const Polyline& loop : loops) area += signed_area(loop);
    return area;
}

/// Where a horizontal line crosses the sides of a loop, from left to right.
std::vector<double> crossings(const Polyline& loop, double y) {
    std::vector<double> found;
    for (std::size_t i = 1; i < loop.size(); ++i) {
        const Vec2d from = loop[i - 1];
        const Vec2d to = loop[i];
        // Of two sides that meet at the height `y`, one of them going on where the other stops,
        // just one counts. A horizontal side never qualifies, so the division below is by a height
        // other than zero, and a closed loop yields an even number of crossings.
        if ((from.y > y) != (to.y > y)) {
            found.push_back(from.x + (y - from.y) * (to.x - from.x) / (to.y - from.y));
        }
    }
    std::ranges::sort(found);
    return found;
}

// An odd number of crossings to the right of the point means that it lies inside. For a square
// from 0 to 10 and the point (5, 5), the crossings are 0 and 10, and only the 10 counts.
bool surrounds(const Polyline& loop, Vec2d point) {
    const std::vector<double> found = crossings(loop, point.y);
    return std::ranges::count_if(found, [&](double x) { return x > point.x; }) % 2 == 1;
}

/// The area inside the first pass that a flat tool of `radius` leaves when it follows every pass,
/// by brute force on a fine grid: a point is cut when it lies within `radius` of a pass that
/// surrounds it, or within `outward_reach` of one that does not.
double uncut_area(const Loops& passes, double radius, double outward_reach) {
    constexpr double pitch = 0.02;
    // The two limits save work. Beyond `farthest` no side can cut a point, and within `surely` it
    // is cut from either side of the pass, so surrounds() is asked only in between.
    const double farthest = std::max(radius, outward_reach);
    const double surely = std::min(radius, outward_reach);
    const Box2 box = box_of(passes.front());
    const auto columns = static_cast<int>(box.x.size() / pitch) + 1;
    const auto rows = static_cast<int>(box.y.size() / pitch) + 1;
    // Off the middle of the cells, so that no point lies on the edge of a track of the square.
    const Vec2d within_cell{0.31, 0.73};
    const auto sample = [&](double column, double row) {
        return Vec2d(box.x.min, box.y.min) + pitch * (Vec2d(column, row) + within_cell);
    };
    // The inverse of sample(): the first column whose sample lies at or to the right of `x`, cut
    // to the grid. Using it for both ends of a range makes the range half open.
    const auto column_at = [&](double x) {
        const double column = std::ceil((x - box.x.min) / pitch - within_cell.x);
        return std::clamp(static_cast<int>(column), 0, columns);
    };
    // The columns of the row at `y` that may lie within reach of a side.
    const auto columns_near = [&](Segment2 side, double y) {
        const Vec2d along = side.direction();
        // The x at which the side reaches the height `at`, held to the ends of the side. A
        // horizontal side has no such place, so `level` picks its start (0) or its end (1) and the
        // range covers all of it.
        const auto x_at = [&](double at, double level) {
            const double t = along.y == 0 ? level : (at - side.from.y) / along.y;
            return side.from.x + std::clamp(t, 0.0, 1.0) * along.x;
        };
        // Takes the part of the side within reach of the row by height, then widens it by the same
        // reach. For a side from (0, 0) to (10, 10), the row at 5 and a reach of 1, that part runs
        // from x = 4 to 6 and the columns from 3 to 7.
        const auto [first, last] = std::minmax({x_at(y - farthest, 0), x_at(y + farthest, 1)});
        return std::pair(column_at(first - farthest), column_at(last + farthest));
    };

    std::size_t left = 0;
    // Marks for one row, cleared and used again for the next, so memory grows with the width of
    // the grid and not with its area.
    std::vector<char> cut(static_cast<std::size_t>(columns));
    for (int row = 0; row < rows; ++row) {
        const double y = sample(0, row).y;
        std::ranges::fill(cut, 0);
        for (const Polyline& pass : passes) {
            for (std::size_t i = 1; i < pass.size(); ++i) {
                const Segment2 side{pass[i - 1], pass[i]};
                const auto [low, high] = std::minmax({side.from.y, side.to.y});
                if (low > y + farthest || high < y - farthest) continue;
                const auto [first, last] = columns_near(side, y);
                for (int column = first; column < last; ++column) {
                    if (cut[column] != 0) continue;
                    const Vec2d at = sample(column, row);
                    const double gap = side.distance_to(at);
                    // The side of the pass matters here. A point that the pass surrounds is cut up
                    // to `radius`, one outside it only up to `outward_reach`.
                    if (gap > surely && gap > (surrounds(pass, at) ? radius : outward_reach)) {
                        continue;
                    }
                    cut[column] = 1;
                }
            }
        }
        const std::vector<double> inside = crossings(passes.front(), y);
        // Sorted crossings pair up as entry and exit, so the columns between the first and second,
        // third and fourth, and so on lie inside the first pass.
        for (std::size_t i = 0; i + 1 < inside.size(); i += 2) {
            for (int column = column_at(inside[i]); column < column_at(inside[i + 1]); ++column) {
                left += cut[column] == 0 ? 1 : 0;
            }
        }
    }
    return static_cast<double>(left) * pitch * pitch;
}

// In a square of side 20, passes at 1, 5 and 9 fit, while the next at 13 would lie past the
// middle. Further cases show the limits on the step: 0.1 is raised to 0.5, and 2000 is cut to
// 1000, which gives 1 and 1001.
TEST(Passes, LieWhereTheSettingsPutThem) {
    const struct {
        const char* name;
        PointList group;
        PassSettings settings;
        std::vector<double> distances;
    } cases[] = {
        {"until used up", square_group(20), {1, 0, 4, 100, 0}, {1, 5, 9}},
        {"counted", square_group(20), {1, 0, 4, 2, 0}, {1, 5}},
        {"none asked for", square_group(20), {1, 0, 4, 0, 0}, {}},
        {"tool too wide", square_group(20), {10.5, 0, 4, 100, 0}, {}},
        {"least step", square_group(20), {1, 0, 0.1F, 2, 0.2F}, {0.5, 1}},
        {"widest step", square_group(3000), {1, 0, 2000, 9, 0}, {1, 1001}},
        {"half the step", square_group(20), {1, 0, 1.5, 1, 0.2F}, {0.75}},
        {"first distance", square_group(20), {1, 0, 4, 1, 3}, {3}},
        {"hole 2 away", square_group(40, 2), {1, 0, 4, 1, 0.2F}, {0.8}},
        {"hole 1 away", square_group(40, 1), {1, 0, 4, 1, 0.2F}, {0.5}},
    };
    for (const auto& [name, group, settings, distances] : cases) {
        const GroupPasses passes = passes_of(group, settings);
        std::vector<double> found;
        // The square's lower side lies at y = 0, so the lowest y of a pass is its distance from
        // that side.
        for (const Polyline& loop : passes.loops) found.push_back(box_of(loop).y.min);
        EXPECT_THAT(found, Pointwise(DoubleNear(0.001), distances)) << name;
        EXPECT_EQ(passes.status, PassStatus::complete) << name;
    }
}

TEST(Passes, CornersAreRoundedUnlessAGapIsNarrow) {
    // Measures how far the passes at 1 and 3 stay from where their sharp corners would be in a
    // square of side 40, at (39, 39) and (37, 37). This is the corner away from the hole.
    const auto corner_gaps = [](const PointList& group) {
        const Loops loops = passes_of(group, {3, 1, 2, 2, 0}).loops;
        return std::vector{distance_to_polyline(loops.at(0), {39, 39}),
                           distance_to_polyline(loops.at(1), {37, 37})};
    };
    // An arc of radius 1 passes a sharp corner at sqrt(2) - 1 = 0.41. A gap of 0 means that the
    // corner stayed sharp.
    const auto rounded = DoubleNear(std::numbers::sqrt2 - 1, 0.015);
    EXPECT_THAT(corner_gaps(square_group(40, 4.5)), ElementsAre(rounded, rounded));
    EXPECT_THAT(corner_gaps(square_group(40, 4)), ElementsAre(0, rounded));

    // In a square of side 7 the pass at 3 has side 1. An area of exactly 1 shows that its corners
    // were not rounded.
    const Loops too_narrow = passes_of(square_group(7), {3, 1, 2, 9, 0}).loops;
    EXPECT_NEAR(signed_area(too_narrow.at(1)), 1, 0.001);
}

TEST(Passes, RestMaterialHasItsKnownArea) {
    // What a circle of radius 1 leaves in the corners of the square round it; for another radius
    // it grows with the square of that radius.
    const double corners = 4 - pi;
    // In the first case, the pass at 1 clears the rim up to 2 and leaves 16 by 16. The pass at 6
    // cuts outwards to 5, a 10 by 10 square with rounded corners. Inwards it reaches 7, so 6 by 6
    // remains in the centre, which is part of the rest only when the count of 9 lets the passes
    // run out. In the strip case the second track counts for 0.04 less on its outer side: 14 -
    // 0.08 = 13.92, with corners of radius 1.96.
    const struct {
        const char* name;
        PassSettings settings;
        double area;
    } cases[] = {
        {"a ring", {1, 0, 5, 2, 0}, 16 * 16 - (10 * 10 - corners)},
        {"a ring and the centre", {1, 0, 5, 9, 0}, 16 * 16 - (10 * 10 - corners) + 6 * 6},
        {"the centre alone", {3, 0, 10, 9, 0}, 12 * 12},
        {"the corners and a strip of 0.04, where the tracks touch",
         {2, 0, 4, 2, 0},
         14 * 14 - (13.92 * 13.92 - corners * 1.96 * 1.96)},
        {"nothing when the tracks overlap well", {2, 0, 2.5, 2, 0}, 0},
        {"nothing when the tool is as wide as the step", {2, 0, 2, 9, 0}, 0},
    };
    for (const auto& [name, settings, area] : cases) {
        const GroupPasses passes = passes_of(square_group(20), settings);
        EXPECT_NEAR(area_of(passes.rest), area, 0.1) << name;
        EXPECT_EQ(passes.status, PassStatus::complete) << name;
    }
}

TEST(Passes, NeverGrowOutOfARegionThatIsInsideOut) {
    // Reversed, the square runs clockwise, and an offset would lead outwards, as it does for a
    // hole. No loops must come out, and the status must say that the job is unfinished rather than
    // used up.
    const GroupPasses passes = passes_of(reversed(square_group(20)), {1, 0, 4, 100, 0});
    EXPECT_THAT(passes.loops, IsEmpty());
    EXPECT_THAT(passes.rest, IsEmpty());
    EXPECT_EQ(passes.status, PassStatus::incomplete);
}

TEST(Passes, ThatCutAcrossTheRegionAreIncomplete) {
    // The island in the corner is gone round the wrong way.
    const PointList group{{0, 0}, {9, 3}, {3, 9}, {0, 0}, {50, 0}, {50, 50}, {0, 50}, {0, 0}};
    const GroupPasses passes = passes_of(group, {2, 0, 4, 100, 0});
    // The passes that were found are still handed over, so a caller learns from the status alone
    // that they cannot be relied on.
    EXPECT_THAT(passes.loops, testing::Not(IsEmpty()));
    EXPECT_EQ(passes.status, PassStatus::incomplete);
}

TEST(Passes, FailedOffsetOfAPassStopsTheRun) {
    const kit::Scratch scratch;
    // A separate process is used because reporting this status ends the run. The exit code is 0
    // all the same, so the signs to look for are the message, both on the output and in the file,
    // and the run marker that stays behind. Machined::run() goes by the same marker.
    const kit::Outcome outcome = scratch.run_forked([] {
        support::iniprg();
        report_pass_status(PassStatus::broken_off, 1);
        support::finprg();
    });
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_THAT(outcome.out, HasSubstr(" error in //"));
    EXPECT_THAT(kit::read_file(scratch.tmp("frverror.prg")), HasSubstr(" error in //"));
    EXPECT_TRUE(scratch.has_run_marker());
}

class Machined : public testing::Test {
protected:
    // Takes the regions through the whole program: writes the sweeps and the tool's settings, runs
    // flatfin, and reads the result files back. An empty list means that the run broke off, so
    // callers have to compare the number of groups before they look at one.
    std::vector<MachinedGroup> run(const std::vector<FlatRegion>& regions, double sweep_step,
                                   const Machining& tool) {
        // A test may run the program several times in the same scratch folder, so what an earlier
        // run left here is cleared first.
        kit::remove(scratch.tmp("erreur.tmp"));
        kit::write_sweeps(scratch.zone(), regions, sweep_step);
        // Number 4 carries tool.tool_radius on top of the 1 that number 3 holds; the judge works
        // with tool_radius alone. tool.first_distance is not written, so the jobs leave it at its
        // default.
        kit::write_tool_parameters(
            scratch.tmp("outil.par"),
            {{3, 1}, {4, 1 + tool.tool_radius}, {7, tool.step}, {110, 99}, {112, 1}});
        console = scratch.run("flatfin").out;
        if (scratch.has_run_marker()) return {};

        const auto boundaries = kit::read_tagged_groups(scratch.tmp("contour.bin"));
        const auto passes = kit::read_tagged_groups(scratch.tmp("plans.bin"));
        const auto rest = kit::read_tagged_groups(scratch.tmp("matiere.bin"));
        std::vector<MachinedGroup> groups;
        // Groups at the same place in the three files belong together. at() throws if the passes
        // or the rest hold fewer groups than the boundaries.
        for (std::size_t i = 0; i < boundaries.size(); ++i) {
            groups.push_back(
                {boundaries[i].polylines, passes.at(i).polylines, rest.at(i).polylines});
        }
        return groups;
    }

    // Demands one group for each region, a console without warnings and a verdict without faults.
    // The faults are compared as text, so a failure prints what is wrong and where.
    void expect_right(const std::vector<FlatRegion>& regions, double sweep_step,
                      const Machining& tool) {
        const std::vector<MachinedGroup> groups = run(regions, sweep_step, tool);
        EXPECT_EQ(groups.size(), regions.size()) << console;
        EXPECT_THAT(console, testing::Not(HasSubstr("Warning")));
        for (const MachinedGroup& group : groups) {
            EXPECT_EQ(judge(group, tool).faults, "") << "pass step " << tool.step;
        }
    }

    const kit::Scratch scratch;
    std::string console;
};

/// With and without rounding; tracks that overlap well or partly, that do not, and that just meet.
constexpr struct {
    // A track is twice the radius wide. In the order of the jobs, widths of 3, 8 and 6 against
    // steps of 1.5, 3 and 5 overlap, 2 against 3 leaves a gap of 1, and 4 against 4 just meets.
    Machining tool;
    double sweep_step;
    double degrees;
    Vec2d shift;
} jobs[] = {
    {{1.5, 1.5}, 0.2, 0, {}},          {{4, 3}, 1, 0, {}},
    {{3, 5}, 0.3, 101, {4000, -2500}}, {{1, 3}, 0.5, 45, {0.1, 0}},
    {{2, 4}, 0.75, 0, {-3000, 700}},
};

TEST_F(Machined, PlainPartsAreWhollyRight) {
    for (const auto& [tool, sweep_step, degrees, shift] : jobs) {
        std::vector<FlatRegion> regions;
        // The parts are set 200 apart in one run, while the regions of one part share a place.
        Vec2d place = shift;
        for (const kit::FlatPart& part : kit::plain_parts()) {
            for (const FlatRegion& region : part.regions) {
                regions.push_back(kit::placed(region, degrees, place));
            }
            place.x += 200;
        }
        expect_right(regions, sweep_step, tool);
    }
}

TEST_F(Machined, RandomRegionsAreRightAndNoPassLeavesItsRegion) {
    // The seed runs on from job to job, so five jobs of 20 regions cover seeds 0 to 99 and no
    // region comes up twice.
    unsigned seed = 0;
    int right = 0;
    for (const auto& job : jobs) {
        std::vector<FlatRegion> regions;
        for (int i = 0; i < 20; ++i) {
            // Lays the regions out on a grid 150 apart, five columns of four, by whole-number
            // division and remainder. Each also gets a height of its own, from 0 down to -19.
            regions.push_back(
                kit::placed(kit::random_region(seed++), 0, 150 * Vec2d(i / 4, i % 4)));
            regions.back().height = -i;
        }
        const std::vector<MachinedGroup> groups = run(regions, job.sweep_step, job.tool);
        ASSERT_EQ(groups.size(), regions.size()) << console;
        for (const MachinedGroup& group : groups) {
            const Verdict verdict = judge(group, job.tool);
            // Leaving the region is not tolerated for a single group. Other faults are printed and
            // merely keep the group from counting as right, and 95 of the 100 must be right.
            EXPECT_FALSE(verdict.leaves_region) << verdict.faults;
            right += verdict.faults.empty() ? 1 : 0;
            std::cout << verdict.faults;
        }
    }
    std::cout << right << " of " << seed << " regions are wholly right\n";
    EXPECT_GE(right, 95);
}

TEST_F(Machined, FiftyIslandsKeepTheirRestMaterial) {
    // The plate is one region, so all of its islands have to come back in a single group.
    expect_right({kit::plate_with_islands({400, 200}, 10, 5, 9)}, 0.5, {1.5, 5});
}

TEST_F(Machined, PartBeyondTenMetresKeepsItsRestMaterial) {
    // Places the square at x from 11000 and lets it straddle y = -10000, from -10020 to -9980.
    expect_right({{square({11000, -10020}, 40)}}, 0.5, {1.5, 5});
}

TEST_F(Machined, AreaLeftOutByAFailedOffsetIsReported) {
    // With a tool_radius of 0 an offset fails. The group must still be written, without passes,
    // and the console has to name its level.
    const std::vector<MachinedGroup> groups = run({{square({0, 0}, 20)}}, 0.5, {0, 3});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_THAT(groups[0].passes, IsEmpty());
    EXPECT_THAT(console, kit::ContainsRegex("Warning: level +1 *: an offset failed"));
}

TEST_F(Machined, RestBetweenTracksThatAboutMeetIsNeverUnderReported) {
    // The tracks of a flat radius of 1 touch, or leave 0.05 between them, or overlap by 0.05. Where
    // they only touch, a strip of 0.04 between them is reported too. The arcs of the offsets are
    // chords, a little inside the true ones, so that the rest comes out up to 0.26 too large.
    constexpr double radius = 1;
    // Slightly more than the 0.26 by which the chords can enlarge the result, and applied to both
    // bounds.
    constexpr double tolerance = 0.3;
    const struct {
        double step;
        double strip;
    } cases[] = {{2, 0.04}, {2.05, 0}, {1.95, 0}};
    const FlatRegion plain{square({0, 0}, 30)};
    const struct {
        const char* name;
        FlatRegion region;
    } places[] = {{"square", plain}, {"turned and far off", kit::placed(plain, 30, {3000, -2000})}};
    for (const auto& [name, region] : places) {
        for (const auto& [step, strip] : cases) {
            const std::vector<MachinedGroup> groups = run({region}, 0.5, {radius, step});
            ASSERT_EQ(groups.size(), 1) << console;
            EXPECT_THAT(console, testing::Not(HasSubstr("Warning")));
            // The files hold every loop backwards.
            const double reported = -area_of(groups[0].rest);
            // The lower bound lets both sides of a track cut the full radius, so reporting less
            // than is truly left fails.
            EXPECT_GE(reported, uncut_area(groups[0].passes, radius, radius) - tolerance)
                << name << ", step " << step;
            // The upper bound shortens the outward reach by `strip`. With a step of 2 it is 0.96,
            // so the 0.04 between touching tracks may be reported, but nothing wider.
            EXPECT_LE(reported, uncut_area(groups[0].passes, radius, radius - strip) + tolerance)
                << name << ", step " << step;
        }
    }
}

TEST_F(Machined, JudgeNoticesEachKindOfFault) {
    const Machining tool{1, 3};
    const MachinedGroup sound = run({{square({0, 0}, 30), {square({12, 12}, 6)}}}, 0.5, tool).at(0);
    // The group has to be faultless to begin with, or the checks below could find a fault that was
    // there before.
    ASSERT_EQ(judge(sound, tool).faults, "");
    // The passes were made with a step of 3, so the second lies about 4 from the boundary, but a
    // step of 3.3 demands 1 + 3.3 - 0.1 - 0.03 = 4.17.
    EXPECT_THAT(judge(sound, {1, 3.3}).faults, HasSubstr("too near"));
    // A larger radius makes the same passes cut up to 1.5, into strips that were rightly reported
    // for a radius of 1.
    EXPECT_THAT(judge(sound, {1.5, 3}).faults, HasSubstr("where there is none"));
    EXPECT_THAT(judge({sound.boundary, sound.passes, {}}, tool).faults, HasSubstr("neither cut"));
    // The false pass spans 2 to 14 both ways and so cuts into the island, which starts at 12.
    EXPECT_TRUE(judge({sound.boundary, {clockwise(square({2, 2}, 12))}, {}}, tool).leaves_region);
}

}  // namespace
}  // namespace fravel::flatfin
