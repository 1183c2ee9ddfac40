// The steps from the sweep files to a level's island groups, and the files between the phases.
#include <cstdlib>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/space/segment.hpp"
#include "programs/flatfin/levels/calchain.hpp"
#include "programs/flatfin/levels/fercont.hpp"
#include "programs/flatfin/levels/level_file.hpp"
#include "programs/flatfin/levels/sections.hpp"
#include "programs/flatfin/levels/sweeps.hpp"
#include "programs/flatfin/results.hpp"
#include "programs/flatfin/settings.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/sweeps.hpp"
#include "tests/kit/tagged_files.hpp"
#include "tests/kit/tool_files.hpp"

namespace fravel::flatfin {
namespace {

using kit::Tagged;
using testing::ElementsAre;
using testing::FieldsAre;

// Follows a level from the sweep files to its island groups and on into the files between the
// phases. The tests write sweep text and read it back as levels with run ends, then feed hand-made
// points and polylines to the simplifying, joining, chaining and nesting steps, and finally check
// level files, result files and settings. The steps are tested apart from one another, so a
// failure points at one of them. Tests that touch files or expect the process to stop create a
// scratch first.
Polyline square(float low, float high) {
    return {{low, low}, {high, low}, {high, high}, {low, high}, {low, low}};
}

/// The signed area of each group's outer contour, then of its holes.
std::vector<std::vector<double>> areas(const std::vector<IslandGroup>& groups) {
    std::vector<std::vector<double>> all;
    for (const IslandGroup& group : groups) {
        // Outer contours should come out positive and holes negative, so the sign shows the sense
        // of rotation as well as the size.
        all.push_back({signed_area(group.outer)});
        for (const Polyline& hole : group.holes) all.back().push_back(signed_area(hole));
    }
    return all;
}

TEST(Sweeps, RunsAreSortedIntoTheLevelFoundFirst) {
    const kit::Scratch scratch;
    kit::write_file(
        scratch.zone("x.res"),
        "0.5 1 2 3\n"
        "99999 0 0 0\n"
        "0 0 7 0\n0 4 7 0\n0 9 5.03 0\n99999 0 0 0\n99999 0 0 0\n"  // The last z counts.
        "3 0 5 0\n3 9 5 0\n90000 0 0 0\n"                           // Too far for a sweep step.
        "3.5 0 5 0\n3.5 4 5.015 0\n99999 0 0 0\n"                   // As near to 5.03 as to 5.
        "3.5 4.01 5 0\n3.5 9 5.02 0\n99999 0 0 0\n"                 // Goes on with the run before.
        "4 0 5 0\n4 9 5 0\n");                                      // Never closed.
    kit::write_file(scratch.zone("y.res"), kit::sweep_text({{{0, 1, 5}, {3, 1, 5}}}));

    const Sweeps sweeps = read_sweeps();
    EXPECT_EQ(sweeps.step, 0.5);
    // The text of x.res holds six end marks, counting those that close no points; y.res supplies
    // the other two.
    EXPECT_EQ(sweeps.end_count, 8);
    ASSERT_EQ(sweeps.levels.size(), 2);
    // The first run has the heights 7, 7 and 5.03, and its last one founds the level. The run at
    // 5.015, halfway to the level at 5, then joins this one because it was found first.
    EXPECT_EQ(sweeps.levels[0].height, 5.03F);
    EXPECT_EQ(sweeps.levels[1].height, 5);
    EXPECT_THAT(sweeps.levels[1].ends.y_sweep, ElementsAre(Vec2(0, 1), Vec2(3, 1)));
    // A run leaves just its two ends. The two runs at 3.5 become one, since the second starts at
    // 4.01 where the first stopped at 4.
    EXPECT_EQ(sweeps.levels[0].ends.x_sweep, (Polyline{{0, 0}, {0, 9}, {3.5, 0}, {3.5, 9}}));
}

TEST(Sweeps, LongRunsEndAtTheirLastPointInAnyForm) {
    const kit::Scratch scratch;
    // Six spellings of the same point, one of them spread over two lines.
    const std::string last_points[] = {"-9.5 5 0",  "-95e-1 5. 0", "-9.5,5,0",
                                       "-9.5\n5 0", "-9.5 5 0\r",  "-9.5 5 0 and a remark"};
    std::string text = "0 0 0 0\n";
    Polyline expected;
    for (int line = 0; line < 600; ++line) {
        const std::string x = std::to_string(line);
        // Runs have 1 to 101 points before the last one. As 6 and 101 share no factor, the 600
        // lines never repeat a pairing of spelling and length. The height of 7 must not count, as
        // the last point says 5.
        for (int y = 0; y <= line % 101; ++y) text += x + " " + std::to_string(y) + ".25 7.0 0\n";
        text += x + " " + last_points[line % std::size(last_points)] + "\n90000.0 0.0 0.0 0\n";
        expected.insert(expected.end(), {Vec2(line, 0.25), Vec2(line, -9.5)});
    }
    // The final run has neither an end mark nor a line end, and it adds nothing to the expected
    // points.
    kit::write_file(scratch.zone("x.res"), text + "0 1 5 0\n0 2 5 0\n0 3 5 0");
    kit::write_file(scratch.zone("y.res"), kit::sweep_text({}));

    const Sweeps sweeps = read_sweeps();
    ASSERT_EQ(sweeps.levels.size(), 1);
    EXPECT_EQ(sweeps.levels[0].height, 5);
    EXPECT_EQ(sweeps.levels[0].ends.x_sweep, expected);
}

TEST(Sections, SimplifyKeepsBendsAndOnePointInEverySpan) {
    Polyline straight;
    for (int i = 0; i < 30; ++i) straight.emplace_back(i, 0);
    // A point is kept after 20 steps even on a straight line, so 30 points leave 0, 20 and the end
    // at 29.
    EXPECT_EQ(simplify(straight, 0.01, 20), (Polyline{{0, 0}, {20, 0}, {29, 0}}));
    EXPECT_EQ(simplify(straight, 0.01, 500), (Polyline{{0, 0}, {29, 0}}));

    const Polyline bent{{0, 0}, {1, 0.25}, {2, 0}};
    // The bend is exactly 0.25 off the chord: a tolerance of 0.25 drops it, 0.24 keeps it.
    EXPECT_EQ(simplify(bent, 0.25, 20).size(), 2);
    EXPECT_EQ(simplify(bent, 0.24, 20), bent);
    // The first and last points coincide, so the chord has no length, and the corners must survive
    // all the same.
    EXPECT_EQ(simplify(square(0, 5), 0.01, 20), square(0, 5));
}

TEST(Sections, AreJoinedWithinReachAtEitherEnd) {
    const Section middle{{{10, 0}, {20, 0}}, true};
    const Section after{{{30, 0}, {22.2, 0}}, true};
    const Section before{{{8, 0}, {0, 0}}, true};
    const Section too_far{{{32.3, 0}, {40, 0}}, false};
    // Gaps of 2 and 2.2 are bridged and one of 2.3 is not. Sections that join turn to follow the
    // chain, so both before and after are reversed. The lone section comes out reversed too, as
    // its flag is false.
    EXPECT_THAT(join_sections(std::vector{middle, too_far, before, after}, 1),
                ElementsAre(Polyline{{0, 0}, {8, 0}, {10, 0}, {20, 0}, {22.2, 0}, {30, 0}},
                            Polyline{{40, 0}, {32.3, 0}}));

    // Its end at (20, 1) is 1 from the middle section, nearer than the 2.2 to after, so it is
    // joined first. Its other end is then 1.41 from the start, which closes the contour and leaves
    // after on its own.
    const Section way_back{{{11, 1}, {15, 9}, {20, 1}}, true};
    EXPECT_THAT(
        join_sections(std::vector{middle, after, way_back}, 1),
        ElementsAre(Polyline{{10, 0}, {20, 0}, {20, 1}, {15, 9}, {11, 1}, {10, 0}}, after.points));
}

TEST(Chaining, StopsAtMoreEndsThanItsListsHold) {
    const kit::Scratch scratch;
    // The step ends the process, so it runs in a child. The message gives the length of the list
    // that is too long.
    const kit::Outcome outcome = scratch.run_forked([] {
        static_cast<void>(calchain({Polyline(2), Polyline(60002)}, 1));
    });
    EXPECT_EQ(outcome.out,
              " depassement tableau procedure lecture:  60002\nStop - Program terminated.\n");
}

TEST(Nesting, EachHoleGoesToTheContourOneLevelUp) {
    // The small hole lies in the box of the inner flat, a triangle, but in the outer flat.
    const Polyline around_triangle{{10, 10}, {90, 10}, {10, 90}, {10, 10}};
    const Polyline triangle{{15, 15}, {15, 75}, {75, 15}, {15, 15}};
    const std::vector polylines{square(60, 70),  reversed(square(20, 25)), triangle,
                                around_triangle, reversed(square(0, 100)), square(200, 210)};
    EXPECT_THAT(
        areas(fercont(polylines, 1)),
        ElementsAre(ElementsAre(1800, -25), ElementsAre(10000, -100, -3200), ElementsAre(100)));
}

TEST(Nesting, HoleThatTouchesOrPokesThroughTheOutlineIsStillAHole) {
    const Polyline diamond{{0, -50}, {50, 0}, {0, 50}, {-50, 0}, {0, -50}};
    const std::vector<Polyline> cases[] = {
        {diamond, {{25.1, 25.1}, {15, 25}, {10, 20}, {10, 10}, {25, 15}, {25.1, 25.1}}},
        {square(0, 50), {{50, 20}, {40, 30}, {30, 20}, {40, 10}, {50, 20}}},
        {square(0, 50), {{-0.1, 10}, {10, 15}, {-0.1, 20}, {-0.1, 10}}},
    };
    for (const std::vector<Polyline>& polylines : cases) {
        EXPECT_THAT(areas(fercont(polylines, 1)),
                    ElementsAre(ElementsAre(testing::Gt(0), testing::Lt(0))));
    }
}

TEST(Nesting, IslandChainedIntoTheOutlineDoesNotTurnItRound) {
    // The path leaves the outline at (30, 0), goes round the island and returns there. Both loops
    // turn counter-clockwise, and the result must be one positive contour without holes.
    const Polyline wound_twice{{0, 0},  {30, 0}, {40, 5}, {40, 15}, {35, 20}, {25, 20}, {20, 15},
                               {20, 5}, {30, 0}, {60, 0}, {60, 40}, {0, 40},  {0, 0}};
    EXPECT_THAT(areas(fercont({&wound_twice, 1}, 1)), ElementsAre(ElementsAre(testing::Gt(0))));
}

TEST(Nesting, ScrapsAndSliversAreLeftOutButAnOpenContourLosesTheLevel) {
    const kit::Scratch scratch;
    // With six points this open piece counts as a scrap and is dropped; the seventh, added below,
    // makes it a contour that fails to close.
    Polyline open{{20, 0}, {21, 1}, {22, 0}, {23, 1}, {24, 0}, {25, 1}};
    const Polyline there_and_back{{3, 3}, {6, 6}, {3, 3}};
    const Polyline sliver{{30, 0}, {40, 0}, {40, 1.4}, {30, 1.4}, {30, 0}};
    EXPECT_THAT(areas(fercont(std::vector{open, sliver, square(0, 10), there_and_back}, 1)),
                ElementsAre(ElementsAre(100)));

    open.emplace_back(26, 0);
    const kit::Outcome outcome = scratch.run_forked([&] {
        // A failed expectation in the child would not reach the parent, so abort turns a wrong
        // result into a bad exit code. The good square must be given up as well.
        if (!fercont(std::vector{square(0, 10), open}, 1).empty()) std::abort();
    });
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, "  No closing contour found !\n  Toolpath will be incomplete !\n");
}

TEST(LevelFile, IsReadBackWithoutRepeatsAndSpikes) {
    const kit::Scratch scratch;
    // The point at 9.005 nearly repeats the one before it, and the path to 9.3 and back to 9.04 is
    // a spike. Both are gone after reading, which leaves the plain square.
    const Polyline untidy{{0, 0}, {9, 0}, {9.005, 0}, {9, 9}, {9.3, 9}, {9.04, 9}, {0, 9}, {0, 0}};
    write_level_file(1234, 2.5,
                     std::vector<IslandGroup>{{untidy, {square(2, 4)}}, {square(20, 30)}});

    const std::vector<std::string> records = kit::unformatted_records(scratch.tmp("niv1234.tmp"));
    ASSERT_EQ(records.size(), 25);
    EXPECT_EQ(records[0], kit::bytes_of(separator, separator, separator));
    EXPECT_EQ(records[1], kit::bytes_of(separator, separator, 2.5F));
    EXPECT_EQ(records[23], kit::bytes_of(separator, 2.0F, 2.5F));

    const LevelContours level = read_level_file(1234);
    EXPECT_EQ(level.height, 2.5);
    ASSERT_EQ(level.groups.size(), 2);
    EXPECT_THAT(split_pieces(level.groups[0]), ElementsAre(square(0, 9), square(2, 4)));
    EXPECT_THAT(split_pieces(level.groups[1]), ElementsAre(square(20, 30)));
}

TEST(Results, PolylinesAreTaggedWithoutRepeatedPointsAndTracedInFull) {
    const kit::Scratch scratch;
    kit::write_file(scratch.zone("vosk.ry"), "");
    // The near repeat at 2.0005 is dropped. So is the second (3, 4), even though the pen was
    // lifted in between.
    const PointList list{pen_up, {1, 2}, {1, 2.0005}, {3, 4}, pen_up, pen_up, {3, 4}, {5, 6}};
    Results results;
    results.begin_group(7.5);
    results.write(ResultFile::passes, list, Direction::forwards);
    // Backwards writes the points in reverse and marks the polyline with 0 instead of 1. Its first
    // point, (5, 6), also ended the passes but is kept, so repeats are judged within one file.
    results.write(ResultFile::rest, std::span(list).last(2), Direction::backwards);
    results.end_group();
    results.close();

    const Tagged begin{'n', 7.5, 1};
    const Tagged end{'e', 7.5, 1};
    const Tagged finish{'f', 0.01F};
    EXPECT_THAT(kit::read_tagged_records(scratch.tmp("plans.bin")),
                ElementsAre(begin, Tagged{'d', 1}, Tagged{'p', 1, 2}, Tagged{'p', 3, 4}, finish,
                            Tagged{'d', 1}, Tagged{'p', 5, 6}, finish, end));
    EXPECT_THAT(
        kit::read_tagged_records(scratch.tmp("matiere.bin")),
        ElementsAre(begin, Tagged{'d', 0}, Tagged{'p', 5, 6}, Tagged{'p', 3, 4}, finish, end));
    // A file that received no polyline still gets the marks of the group.
    EXPECT_THAT(kit::read_tagged_records(scratch.tmp("contour.bin")), ElementsAre(begin, end));

    const std::vector<std::string> trace = kit::unformatted_records(scratch.tmp("up.tmp"));
    ASSERT_EQ(trace.size(), 11);
    EXPECT_EQ(trace.back(), kit::bytes_of(3.0F, 4.0F, 7.5F));
}

TEST(Settings, FollowTheToolParameters) {
    const auto settings = [](float tool_radius, float corner_margin, float all_passes) {
        const kit::ToolParameters parameters{
            {1, 1},     {3, 1.5},  {4, tool_radius},     {7, 2},
            {10, 0.25}, {11, 0.5}, {110, corner_margin}, {112, all_passes},
            {113, 7.9}};
        support::ToolData tool;
        for (const auto& [number, value] : parameters) tool.p(number) = static_cast<float>(value);
        return settings_from(tool);
    };
    // The pass number 7.9 is cut to 7; with all_passes set, the next line expects 100 in its
    // place.
    EXPECT_THAT(settings(0.2F, 10, 0).passes, FieldsAre(1.5, 0, 2, 7, 0.5));
    EXPECT_THAT(settings(3.5, 10, 1).passes, FieldsAre(2, 1, 2, 100, 0.5));

    // The allowance makes the corner radius 1.5 + 0.25 = 1.75. A tool radius of 0.2 is below the
    // corner radius, so the flat part is 0 and the margin is not added.
    EXPECT_EQ(settings(0.2F, 10, 0).corners.value().tool, (ToolShape{1.75, 0}));
    // Here the flat part is 3.5 - 1.5 = 2, and the margin of 10 makes it 12. That margin is still
    // accepted, whereas 10.5 switches the corners off.
    EXPECT_EQ(settings(3.5, 10, 0).corners.value().tool, (ToolShape{1.75, 12}));
    EXPECT_FALSE(settings(3.5, 10.5, 0).corners);
}

}  // namespace
}  // namespace fravel::flatfin
