// The real program on swept regions: its levels, its boundaries and its failures.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/space/segment.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/sweeps.hpp"
#include "tests/kit/tagged_files.hpp"
#include "tests/kit/tool_files.hpp"

namespace fravel::flatfin {
namespace {

using kit::FlatRegion;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::HasSubstr;
using testing::IsEmpty;

// Settings that prepare writes for each run. A test that needs others copies this, changes single
// entries and writes outil.par again after prepare, which would otherwise overwrite them.
const kit::ToolParameters boundaries_only{{3, 1}, {4, 4}, {7, 3}, {110, 99}};
const FlatRegion plate{kit::rectangle({0, 0}, {30, 20}), {}, 5};

/// Whether each of the two lies within `tolerance` of the other all the way round.
bool follows(const Polyline& contour, const kit::Polygon& truth, double tolerance) {
    // Each segment is probed at its start and its middle; its end is the start of the next one.
    // The loop leaves out the very last vertex, which the closing test below ties to the first.
    // The contour must hold at least one point, as front() and back() are read without a check.
    for (std::size_t i = 1; i < contour.size(); ++i) {
        for (const double t : {0.0, 0.5}) {
            const Vec2d point = lerp(contour[i - 1], contour[i], t);
            if (kit::distance_to_boundary(truth, point) > tolerance) return false;
        }
    }
    // The ends need only meet within 0.07, whatever the tolerance. The walk back over the true
    // corners catches a contour that stays on the outline but leaves part of it out.
    return distance(contour.front(), contour.back()) < 0.07 &&
           std::ranges::all_of(
               truth, [&](Vec2d p) { return kit::distance_to_path(contour, p) <= tolerance; });
}

// The outer contour must come first and run counter-clockwise, with a positive area. Holes run
// clockwise and may follow in any order.
bool is_boundary_of(const kit::TaggedGroup& group, const FlatRegion& region, double tolerance) {
    const std::vector<Polyline>& contours = group.polylines;
    const auto is_found = [&](const kit::Polygon& hole) {
        return std::any_of(contours.begin() + 1, contours.end(), [&](const Polyline& contour) {
            return signed_area(contour) < 0 && follows(contour, hole, tolerance);
        });
    };
    // The height is compared exactly. The count is tested before any contour is read, so
    // contours[0] and begin() + 1 exist by the time they are needed.
    return group.height == region.height && contours.size() == 1 + region.holes.size() &&
           signed_area(contours[0]) > 0 && follows(contours[0], region.outline, tolerance) &&
           std::ranges::all_of(region.holes, is_found);
}

// Gives each test a zone on disk, the means to fill it with sweeps and parameters, and a check of
// one whole run. GoogleTest builds a new fixture per test, so nothing passes from one test to the
// next, but runs within a test share the zone.
class Flatfin : public testing::Test {
protected:
    // Can be called again within a test: it takes away the erreur.tmp of the run before, then
    // writes new sweeps and puts the parameters back to boundaries_only.
    void prepare(const std::vector<FlatRegion>& regions, double step) const {
        kit::remove(scratch.tmp("erreur.tmp"));
        kit::write_sweeps(scratch.zone(), regions, step);
        kit::write_tool_parameters(scratch.tmp("outil.par"), boundaries_only);
    }

    // The sweep step is also the tolerance, so a finer sweep demands a closer contour. Returning
    // an AssertionResult lets EXPECT_TRUE print the reason for a failure.
    AssertionResult finds_boundaries(const std::vector<FlatRegion>& regions, double step) const {
        prepare(regions, step);
        const kit::Outcome outcome = scratch.run("flatfin");
        // Looked at before contour.bin, so that a run that broke off is reported in the program's
        // own words and not through a half-made result.
        if (scratch.has_run_marker()) return AssertionFailure() << outcome.out << outcome.err;

        const auto groups = kit::read_tagged_groups(scratch.tmp("contour.bin"));
        if (groups.size() != regions.size())
            return AssertionFailure() << groups.size() << " groups";
        // Highest level first; neighbours of equal height pass in either order.
        if (!std::ranges::is_sorted(groups, std::greater(), &kit::TaggedGroup::height)) {
            return AssertionFailure() << "the levels are out of order";
        }
        // Regions come in the test's order and groups by height, so each region is searched for
        // among all groups instead of being matched by index.
        for (std::size_t i = 0; i < regions.size(); ++i) {
            const auto fits = [&](const auto& g) { return is_boundary_of(g, regions[i], step); };
            if (std::ranges::none_of(groups, fits)) return AssertionFailure() << "region " << i;
        }
        return testing::AssertionSuccess();
    }

    const kit::Scratch scratch{"a work zone"};
};

TEST_F(Flatfin, BoundariesOfPlainPartsLieWithinTheSweepStep) {
    // Two placings leave the part where it is, one turns it by 45 degrees with a small shift, and
    // one turns it by 101 degrees and moves it thousands of units from the origin.
    const struct {
        double step;
        double degrees;
        Vec2d shift;
    } placings[] = {{0.2, 0, {}}, {1, 0, {}}, {0.5, 45, {0.1, 0}}, {0.3, 101, {4000, -2500}}};
    for (const kit::FlatPart& part : kit::plain_parts()) {
        for (const auto& [step, degrees, shift] : placings) {
            std::vector<FlatRegion> regions = part.regions;
            // Works on a copy taken anew for each placing, so turns and shifts do not add up.
            for (FlatRegion& region : regions) region = kit::placed(region, degrees, shift);
            EXPECT_TRUE(finds_boundaries(regions, step)) << part.name << " at step " << step;
        }
    }
}

TEST_F(Flatfin, BoundariesOfRandomRegionsLieWithinTheSweepStep) {
    for (unsigned seed = 0; seed < 20; ++seed) {
        // The step goes through 0.2, 0.4, 0.6, 0.8 and 1.0 as the seed rises; seed 7 gives 0.2 +
        // 0.2 * 2 = 0.6.
        EXPECT_TRUE(finds_boundaries({kit::random_region(seed)}, 0.2 + 0.2 * (seed % 5))) << seed;
    }
}

TEST_F(Flatfin, TakesAnyNumberOfIslandsAndLevels) {
    EXPECT_TRUE(finds_boundaries({kit::plate_with_islands({300, 250}, 25, 21, 3)}, 1));

    std::vector<FlatRegion> stairs;
    for (int i = 0; i < 510; ++i) {
        // Squares of side 5 with gaps of 1 between them, each 0.25 above the last, from 0 up to
        // 127.25. They are given lowest first, so the program has to turn their order round.
        stairs.push_back({kit::rectangle({6.0 * i, 0}, {6.0 * i + 5, 5}), {}, 0.25 * i});
    }
    EXPECT_TRUE(finds_boundaries(stairs, 1));
}

TEST_F(Flatfin, ReportsItsLevelsAndLeavesOnlyItsResults) {
    const FlatRegion upper{kit::rectangle({40, 0}, {50, 20}), {}, 12.5};
    // Only 0.5 wide across y while the sweep step is 1. Its height of 8 must be missing from the
    // levels listed below.
    const FlatRegion in_one_sweep{kit::rectangle({60, 0.5}, {70, 1}), {}, 8};
    prepare({plate, upper, in_one_sweep}, 1);
    kit::ToolParameters raised = boundaries_only;
    // This shows up as the 0.25 added to both level heights in the records below: 12.5 becomes
    // 12.75 and 5 becomes 5.25.
    raised[111] = 0.25;
    kit::write_tool_parameters(scratch.tmp("outil.par"), raised);

    const kit::Outcome outcome = scratch.run("flatfin");
    EXPECT_EQ(outcome.exit_code, 0);
    // Compared character by character, blanks included, so any change to the program's printing
    // has to be made here too.
    EXPECT_EQ(outcome.out,
              " 180  points found\n *****\n      \n level  1 12.5\n level  2 5.0\n      \n"
              " level  1  done ...\n level  2  done ...\n");
    for (const char* name : {"erreur.tmp", "niv1.tmp", "niv2.tmp", "up.tmp", "tec.tmp"}) {
        EXPECT_FALSE(kit::exists(scratch.tmp(name))) << name;
    }
    for (const char* name : {"plans.bin", "matiere.bin"}) {
        // Both files must hold the same four records, a pair for each level with the higher level
        // first.
        EXPECT_EQ(kit::read_tagged_records(scratch.tmp(name)),
                  (std::vector<kit::Tagged>{
                      {'n', 12.75, 1}, {'e', 12.75, 1}, {'n', 5.25, 1}, {'e', 5.25, 1}}));
    }
}

// A sweep too coarse for the plate is no failure: the run reaches its last message, leaves no
// marker and writes a contour file without records.
TEST_F(Flatfin, CoarseSweepGivesEmptyResults) {
    prepare({plate}, 1.25);
    EXPECT_THAT(scratch.run("flatfin").out, HasSubstr("1  done ..."));
    EXPECT_FALSE(scratch.has_run_marker());
    EXPECT_THAT(kit::read_tagged_records(scratch.tmp("contour.bin")), IsEmpty());
}

TEST_F(Flatfin, BadInputIsAFatalErrorThatSaysWhere) {
    const std::string header = "0 0 0 0\n";
    const std::string points = "1 2 3 0\n1 3 3 0\n1 4 3 0\n1 5 3 0\n";
    std::vector<kit::FlatRun> crowd;
    // Runs of two ends each, 50000 ends in all. The same text is tried as x.res and as y.res, and
    // each must name its own count. Further down, 20000 copies of the first run must draw a
    // different complaint, about where the runs lie.
    for (int i = 0; i < 25000; ++i) crowd.push_back({{0.5 * i, 0, 5}, {0.5 * i, 9, 5}});
    prepare({plate}, 0.5);
    kit::cut_tool_parameters(scratch.tmp("outil.par"), 110);
    // Kept as text because prepare rewrites outil.par at the start of each case; the case then
    // puts the cut version back.
    const std::string cut_tool = kit::read_file(scratch.tmp("outil.par"));
    // A case without text leaves its file missing; any other replaces the whole file.
    const struct {
        std::string file;
        std::optional<std::string> text;
        std::string complaint;
    } cases[] = {
        {scratch.zone("y.res"), std::nullopt, "y.res: cannot open"},
        {scratch.zone("x.res"), "", "x.res, line 1: expected a header"},
        {scratch.zone("x.res"), header + "1 2 3 0\n1 two 3 0\n", "x.res, line 3: expected three"},
        {scratch.zone("y.res"), header + "1 2 3 0\n1 2", "y.res, line 3: expected three"},
        {scratch.zone("y.res"), header + "1,,3,0\n", "y.res, line 2: expected three"},
        {scratch.zone("x.res"), header + "1 -2e6 3 0\n", "x.res, line 2: expected coordinates"},
        {scratch.zone("x.res"), header + points + "1 2..3 0\n" + points, "line 6: expected three"},
        {scratch.zone("x.res"), header + points + "1 2 3 0.5\n" + points, "line 6: expected three"},
        {scratch.zone("x.res"), header + points + "1 2 3000000 0\n" + points,
         "line 6: expected co"},
        {scratch.zone("x.res"), kit::sweep_text(crowd), "nx > 50000"},
        {scratch.zone("y.res"), kit::sweep_text(crowd), "ny > 50000"},
        {scratch.zone("y.res"), kit::sweep_text(std::vector(20000, crowd[0])),
         "y.res: runs lie on"},
        {scratch.tmp("outil.par"), std::nullopt, "no tool data"},
        {scratch.tmp("outil.par"), cut_tool, "no tool data"},
    };
    for (const auto& [file, text, complaint] : cases) {
        SCOPED_TRACE(complaint);
        // Restores every input, so that only the one file named by the case is wrong.
        prepare({plate}, 0.5);
        kit::remove(file);
        if (text) kit::write_file(file, *text);

        const kit::Outcome outcome = scratch.run("flatfin");
        // A fatal error over input still ends with exit code 0, unlike the full disk below. It has
        // to be recognised by the printed complaint, frverror.prg and the run marker.
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_THAT(outcome.out, HasSubstr(complaint));
        EXPECT_THAT(kit::read_file(scratch.tmp("frverror.prg")), HasSubstr(complaint));
        EXPECT_TRUE(scratch.has_run_marker());
        EXPECT_FALSE(kit::exists(scratch.tmp("plans.bin")));
    }
    // Both files are still those of the last case, since prepare clears up only at the start of a
    // case.
    EXPECT_THAT(kit::read_file(scratch.tmp("erreur.tmp")), HasSubstr("@(#)flatfin\t1.8"));
    EXPECT_THAT(kit::read_file(scratch.tmp("frverror.prg")), HasSubstr("@(#)chainage\t1.2"));
}

TEST_F(Flatfin, FullDiskLeavesTheRunMarker) {
    // The first limit stops the level file, the second what is written with the passes.
    for (const std::int64_t limit : {1000, 10000}) {
        prepare({{kit::circle({}, 30)}}, 1);
        // Has to follow prepare, which has just written boundaries_only to the same file.
        kit::ToolParameters with_passes = boundaries_only;
        with_passes[7] = 1;
        with_passes[112] = 1;
        kit::write_tool_parameters(scratch.tmp("outil.par"), with_passes);

        const kit::Outcome outcome = scratch.run("flatfin", {.file_size_limit = limit});
        EXPECT_EQ(outcome.exit_code, 2);
        // The level file may be named in the error output only under the smaller limit; under the
        // larger one the run must get past it and fail later.
        EXPECT_EQ(outcome.err.find("niv1.tmp") != std::string::npos, limit == 1000) << outcome.err;
        EXPECT_TRUE(scratch.has_run_marker());
    }
}

}  // namespace
}  // namespace fravel::flatfin
