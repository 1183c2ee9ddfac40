/*
 * Runs the holder program on a small prepared job and checks what it leaves: console text, result
 * toolpaths, journal records and the run marker. Job7 writes the input files when it is built, and
 * its run() writes the tool parameters just before the program starts, so a test changes files or
 * `tool` first and runs afterwards. Check holds the tests of single behaviours, and FailedCheck
 * goes through a table of ways to spoil the job. The Advice test alone starts no program and calls
 * advice_for directly.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/workzone/journal.hpp"
#include "foundation/workzone/zone.hpp"
#include "programs/holder/run/journal.hpp"
#include "programs/holder/run/report.hpp"
#include "support/base/basesurf.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/surface_base.hpp"
#include "tests/kit/tool_files.hpp"
#include "tests/kit/toolpaths.hpp"
#include "tests/programs/holder/shapes.hpp"

namespace fravel::holder {
namespace {

using kit::uncut;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using Locations = std::vector<kit::CutterLocation>;

// The number of the toolpath under test. It goes into tool parameter 2 and appears in the file
// names outil7.*.
constexpr int checked = 7;
// The journal of the second result. Mode 4 records its figures here as well, and failures with
// outil7.1.edt or outil.edt are reported here.
constexpr int target = 10007;
const std::string rule = std::string(53, '*') + "\n";

/// A holder of radius 4, grown by 1 + 1, passes 4.5 too low over a block from x = 20 to 30. The
/// zone's name is long, so that a failure text outgrows the status before it.
class Job7 {
public:
    // The codes belong to the move that ends at a location: 0 to 25 is made with code 2, and 25 to
    // 50 with code 3.
    Job7() {
        kit::write_surface_base(kit::block({{20, 30}, {-10, 10}, {0, 20.5}}));
        kit::write_tool_frame(scratch.zone("outil7.mul"));
        kit::write_cylinder_holder(scratch.zone("outil7.hld"), 4, 40);
        kit::write_toolpath(scratch.zone("outil7.res"),
                            {{{{0, 0, 0}, 1}, {{25, 0, 0}, 2}, {{50, 0, 0}, 3}}, 1.5, 1, 12, 34});
    }

    // The parameters are written anew for each run, so a change to `tool` between two runs takes
    // effect.
    kit::Outcome run(const kit::RunOptions& options = {}) const {
        kit::write_tool_parameters(scratch.tmp("outil.par"), tool);
        return scratch.run("holder", options);
    }

    /// Replaces the base by one surface whose face list holds these records.
    void write_face_list(const std::vector<Vec3>& records) const {
        // Writing to a base that exists adds to it, so the block has to go first. The records are
        // then appended unchecked, which lets a test store damaged lists.
        remove_base();
        kit::write_surface_base({{}});
        support::SurfaceBase base;
        base.gbmode(support::BaseOpenMode::update);
        ASSERT_EQ(base.gbfinfa(support::first_entity_record), WF_OK);
        for (const Vec3 record : records) base.gbajfa(record);
        base.gbhdfa();
        base.gbfert();
    }

    void remove_base() const {
        for (const std::string file : {"part", "visu", "usib", "usis", "face", "dim"}) {
            kit::remove(scratch.zone("base" + file + ".bas"));
        }
    }

    kit::Scratch scratch{"a work zone with blanks and a rather long name"};
    // Parameter numbers and their values. Among those the tests change, 91 is the tolerance, 93
    // the effective length, 95 the overlap distance and 96 the mode that selects the results to
    // write.
    kit::ToolParameters tool{{2, checked}, {3, 2}, {91, 1}, {92, 1}, {93, 20}, {94, 3}, {96, 4}};
};

// A new fixture is made for each test, so each starts from an unspoilt job.
class Check : public testing::Test, public Job7 {
protected:
    /// The locations of a result file, whose header must be the checked toolpath's.
    static std::optional<Locations> result(const std::string& name) {
        // A missing file gives nullopt and an empty toolpath an empty list, so one comparison
        // tells them apart.
        if (!kit::exists(name)) return std::nullopt;
        // The second figure of the header is 1 in the input and 0 in a result; the others are
        // carried over.
        EXPECT_EQ(kit::lines_of(kit::read_file(name)).at(0),
                  "     1.500         0        12    34");
        return kit::read_toolpath(name).locations;
    }

    static Locations along_x(const std::vector<std::pair<double, int>>& locations) {
        Locations line;
        for (const auto& [x, code] : locations) line.push_back({{x, 0, 0}, code});
        return line;
    }

    // The grown holder has the radius 4 + 1 + 1 = 6 and meets the block, 20 to 30, from x = 14 to
    // 36. The safe path therefore cuts up to 13, the last free location, and again from 37, the
    // first free one after the block.
    const Locations safe =
        along_x({{0, 1}, {13, 2}, {14, uncut}, {25, uncut}, {36, uncut}, {37, uncut}, {50, 3}});
    // The complement of the safe path: it cuts from 13 to 37, so the two paths meet at the free
    // locations on either side and leave no gap.
    const Locations colliding =
        along_x({{0, uncut}, {13, uncut}, {25, 2}, {36, 3}, {37, 3}, {50, uncut}});
};

TEST_F(Check, ReportsItsParametersAndResults) {
    const kit::Outcome outcome = run();
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_FALSE(scratch.has_run_marker());
    EXPECT_THAT(
        outcome.out,
        testing::StartsWith(rule +
                            "***   3-AXIS HOLDER/PART COLLISION DETECTION\n"
                            "***          Version : 1.43 11/19/99\n" +
                            rule + "\n" + rule + "*** HOLDER/PART COLLISION CHECK PARAMETERS\n" +
                            rule + "*** Checked toolpath ........: " + scratch.zone("outil7.res") +
                            "\n"
                            "*** Toolpath size............: 3 locations\n"
                            "*** Target toolpath..........: BOTH SAFE AND COLLIDING\n"
                            "*** Cutting tool.............: BallEnd(2.0mm)\n"
                            "*** Cutter effective length..: 20.0mm\n"
                            "*** Part dimensions..........: 10.0mmx20.0mmx20.5mm\n"
                            "*** Stock allowance..........: 1.0mm\n"
                            "*** Cylindric holder radius..: 4.0mm\n"
                            "*** Tolerance................: 1.0mm\n"
                            "*** Overlap distance.........: 0.0mm\n" +
                            rule + "\n\n PREPARING THE PART SURFACE...\n"));
    // The path of 50 is tested at steps of 1, which makes 51 locations, and those from 14 to 36
    // are the 23 that collide. 23 / 51 is 45.1%, shown as 46. The depth 4.5 is rounded up to 5,
    // and 20 + 5 gives the length 25.
    EXPECT_THAT(
        outcome.out,
        testing::EndsWith(" DETECTING COLLISIONS...\n 10-20-30-40-50-60-70-80-90-100%\n ***\n\n" +
                          rule + "*** RESULTS\n" + rule +
                          "*** Number of cutter locations tested : 51\n"
                          "*** Number of colliding locations.....: 23 (46%)\n"
                          "*** Maximum collision depth...........: 5mm\n"
                          "*** COLLISION-FREE tool-length........: 25mm\n" +
                          rule));
}

TEST_F(Check, EachModeLeavesItsFilesAndRecords) {
    // `own` is expected in outil7.edt and `next` in outil7.1.edt. Empty braces mean no file,
    // whereas Locations{} in mode 9 means a file without locations. Mode 4 comes twice so that it
    // also runs straight after itself.
    const struct {
        int mode;
        std::optional<Locations> own;
        std::optional<Locations> next;
    } cases[] = {{1, {}, {}},          {2, safe, {}},        {3, colliding, {}},
                 {9, Locations{}, {}}, {4, safe, colliding}, {4, safe, colliding}};
    for (const auto& [mode, own, next] : cases) {
        SCOPED_TRACE(mode);
        // Old results must not survive a run, even in a mode that writes none: a stale file left
        // behind would fail the comparisons with nullopt.
        kit::write_file(scratch.zone("outil7.edt"), "stale");
        kit::write_file(scratch.zone("outil7.1.edt"), "stale");
        // Without the old journal, the records read below can only come from this run.
        kit::remove(scratch.zone("outil7.inf"));
        tool[96] = mode;
        EXPECT_THAT(run().out, HasSubstr(": 23 (46%)"));

        EXPECT_EQ(kit::read_file(scratch.tmp("mode." + std::to_string(mode))), "");
        EXPECT_EQ(result(scratch.zone("outil7.edt")), own);
        EXPECT_EQ(result(scratch.zone("outil7.1.edt")), next);
        EXPECT_EQ(get_journal_text(checked, JREC_STATUS), "0");
        EXPECT_EQ(get_journal_text(checked, JREC_HOLDER_TOUCHED), std::nullopt);
        EXPECT_EQ(get_journal_text(target, JREC_MAX_DEPTH).has_value(), mode == 4);
        // Outside mode 4 this looks at the checked toolpath twice, as the target then has no
        // record of the depth.
        for (const int toolpath : {checked, mode == 4 ? target : checked}) {
            EXPECT_EQ(get_journal_text(toolpath, JREC_MAX_DEPTH),
                      "     5 mm *** Maximum collision depth.");
            EXPECT_EQ(get_journal_text(toolpath, JREC_FREE_LENGTH),
                      "    25 mm *** Collision-free tool-length.");
        }
    }
    const auto co = foundation::jrn_get_co(target, foundation::from_start);
    EXPECT_EQ(co->value, (foundation::IntegerPair{2, 0}));
    // Searching on from the first record finds no second one.
    EXPECT_FALSE(foundation::jrn_get_co(target, co->number));
}

TEST_F(Check, WithoutACollisionNoSafeToolpathIsLeft) {
    const Locations nothing_cut = along_x({{0, uncut}, {25, uncut}, {50, uncut}});
    // 25 is the length that the run with 20 advises, so it has to clear the block.
    tool[93] = 25;
    // An overlap is asked for, but with no colliding stretch there is nothing to extend, and
    // outil.edt must not appear.
    tool[95] = 2;
    for (const int mode : {2, 3, 4}) {
        tool[96] = mode;
        EXPECT_THAT(run().out, testing::EndsWith(": 51\n*** NO COLLISION DETECTED\n" + rule));
        // Only mode 3 puts the colliding path into outil7.edt, here with each move uncut. Mode 4
        // puts it into outil7.1.edt, which is checked after the loop because 4 runs last.
        EXPECT_EQ(result(scratch.zone("outil7.edt")),
                  mode == 3 ? std::optional(nothing_cut) : std::nullopt);
        EXPECT_EQ(get_journal_text(checked, JREC_FREE_LENGTH).value().substr(0, 6), "    25");
    }
    EXPECT_EQ(result(scratch.zone("outil7.1.edt")), nothing_cut);
    EXPECT_FALSE(kit::exists(scratch.tmp("outil.edt")));

    // A toolpath without locations is a valid input: it gives a count of zero and no error.
    kit::write_toolpath(scratch.zone("outil7.res"), {});
    EXPECT_THAT(run().out, testing::AllOf(HasSubstr(": 0 locations"), HasSubstr("tested : 0\n"),
                                          Not(HasSubstr("error"))));
}

TEST_F(Check, TheExtendedToolpathReplacesTheCollidingOne) {
    tool[95] = 2.5;
    for (const int mode : {3, 4}) {
        tool[96] = mode;
        // Mode 3 leaves this file too, so without the removal mode 4 could pass on the old one.
        kit::remove(scratch.tmp("outil.edt"));
        EXPECT_THAT(run().out,
                    testing::EndsWith(rule + "*** EXTENDING THE NEGATIVE TOOLPATH BY 2.5mm...\n"));
        // The colliding stretch from 13 to 37 grows by 2.5 at both ends, to 10.5 and 39.5. The
        // added moves take the code of the stretch they extend, 2 before it and 3 after it.
        EXPECT_EQ(result(scratch.tmp("outil.edt")), along_x({{0, uncut},
                                                             {10.5, uncut},
                                                             {13, 2},
                                                             {25, 2},
                                                             {36, 3},
                                                             {37, 3},
                                                             {39.5, 3},
                                                             {50, uncut}}));
        EXPECT_EQ(result(scratch.zone("outil7.edt")),
                  mode == 4 ? std::optional(safe) : std::nullopt);
        EXPECT_FALSE(kit::exists(scratch.zone("outil7.1.edt")));
    }
}

TEST_F(Check, AProfileHolderHasAReferenceRegion) {
    kit::write_profile_holder(scratch.zone("outil7.hld"), {{0, 0}, {4, 0}, {4, 40}, {1, -90}});
    // The report names the holder by this journal record and not by the file outil7.hld that is
    // read.
    ASSERT_TRUE(put_journal_text(checked, JREC_HOLDER_FILE, "chuck 8.hld"));
    // At both places the grown holder, of radius 6, reaches past the block's side at x = 20 and
    // collides equally deep. Only at 16 is the block near enough to the axis to touch the
    // reference region.
    for (const auto& [x, touched] : {std::pair{16.0, true}, {15.0, false}}) {
        kit::write_toolpath(scratch.zone("outil7.res"), {{{{0, 0, 0}}, {{x, 0, 0}}}});
        const std::string out = run().out;
        EXPECT_THAT(out, HasSubstr("*** Holder reference radius..: 3.0mm\n"
                                   "*** Holder description file..: chuck 8.hld\n"));
        EXPECT_THAT(out, HasSubstr(std::string("region touched ? :") + (touched ? "YES" : "NO") +
                                   "\n*** Maximum collision depth...........: 5mm\n"));
        EXPECT_EQ(get_journal_text(checked, JREC_HOLDER_TOUCHED), touched ? "1" : "0");
        EXPECT_EQ(get_journal_text(target, JREC_HOLDER_TOUCHED), touched ? "1" : "0");
    }
}

TEST_F(Check, AllowancesAddUpAndLengthsAreShownUnscaled) {
    ASSERT_TRUE(foundation::zone_put_ec(foundation::append_record, 2));
    kit::BaseEntity thick = kit::plate({{20, 21}, {0, 1}}, 1);
    thick.allowance = 3;
    // The plate is added to the block, whose dimensions are still the ones reported.
    kit::write_surface_base({thick});
    tool[4] = 6;
    tool[10] = 2;
    EXPECT_THAT(run().out, testing::AllOf(HasSubstr(": BullNose(6.0mm,2.0mm)\n"),
                                          HasSubstr(": 10.0mmx20.0mmx20.5mm\n"),
                                          HasSubstr("*** Scaling factor...........: 2.0\n"),
                                          HasSubstr("depth...........: 10mm\n"),
                                          HasSubstr("tool-length........: 30mm\n")));
}

TEST_F(Check, AScaleThatNoPartHasStopsTheCheckAtOnce) {
    // A scale of 1e-30 made the sections of the part countless.
    const std::pair<float, bool> cases[] = {
        {1e-30F, false}, {1e-40F, false}, {1e30F, false}, {0, true}, {-2, true}};
    for (const auto& [scale, as_one] : cases) {
        const auto old = foundation::zone_get_ec(foundation::from_start);
        // The first case appends the record and the later ones overwrite it, so that only one
        // scale is in force.
        ASSERT_TRUE(foundation::zone_put_ec(old ? old->number : foundation::append_record, scale));
        kit::remove(scratch.tmp("erreur.tmp"));
        const kit::Outcome outcome = run({.time_limit = 30});
        EXPECT_EQ(outcome.exit_code, 0) << scale;
        EXPECT_EQ(scratch.has_run_marker(), !as_one) << scale;
        if (as_one) {
            EXPECT_THAT(outcome.out, AllOf(HasSubstr("depth...........: 5mm\n"),
                                           Not(HasSubstr("Scaling factor"))));
        } else {
            EXPECT_THAT(outcome.out, HasSubstr("Absurd scale factor")) << scale;
            EXPECT_FALSE(kit::exists(scratch.zone("outil7.edt"))) << scale;
        }
    }
}

TEST_F(Check, ASurfaceWithoutDisplayPolylinesKeepsItsAllowance) {
    kit::BaseEntity thick = kit::plate({{20, 21}, {0, 1}}, 1);
    // The plate lies at height 1, far below the holder, yet its allowance counts for the whole
    // part: 4.5 + 3 = 7.5 is rounded up to 8, and 20 + 8 = 28.
    thick.allowance = 3;
    thick.display_polylines.clear();
    kit::write_surface_base({thick});
    EXPECT_THAT(run().out, HasSubstr("tool-length........: 28mm\n"));
}

// A low pin keeps the first run from skipping before `near`, from where it skips `beside` the tall
// pin. A longer tool clears the low pin, so that the skip begins at `start` and ends too soon.
TEST_F(Check, TheFreeLengthClearsTheSkippedPointsToo) {
    const auto pin = [](Vec3 top) { return outlined({{top, top}}); };
    remove_base();
    kit::write_surface_base(
        {pin({0.1, 0.1, 60}), pin({0.1, -20, 12}), pin({-10, -30, 0}), pin({30, 10, 20})});
    // Grown by 1 + 1, the holder has the radius 8. The low pin at y = -20 is 7.7 from `start` but
    // 8.7 from `near`, and the tall one at y = 0.1 is 8.3 from `beside`, so it is only just
    // missed.
    kit::write_cylinder_holder(scratch.zone("outil7.hld"), 6, 40);
    const kit::CutterLocation start{{0.1, -12.3, 0}}, near{{0.1, -11.3, 1.5}},
        beside{{0.1, -8.2, 1.5}};
    kit::write_toolpath(scratch.zone("outil7.res"),
                        {{start, start, near, beside, near, {{30, -30, 0}}, {{30, 10, 0}}}});

    ASSERT_THAT(run().out, HasSubstr("depth...........: 5mm\n"));
    // The advice of the first run becomes the tool of the second. The record starts with the
    // number, and stod stops at the unit after it.
    tool[93] = std::stod(get_journal_text(checked, JREC_FREE_LENGTH).value());
    EXPECT_THAT(run().out, HasSubstr("NO COLLISION DETECTED"));
}

TEST(Advice, IsNeverShortOfWhatWasMeasured) {
    const struct {
        float tolerance, length, scale;
        Statistics measured;
        double depth, free_length;
    } cases[] = {
        {0.1F, 40, 1, {1, 0.4}, 1, 41},  {0.1F, 40.7F, 1, {1, 3.5}, 4, 45},
        {0.1F, 40, 1, {1, 3}, 4, 44},    {0.1F, 40, 1, {1, 2.999999}, 4, 44},
        {3, 40, 1, {1, 2.5}, 5, 45},     {0.2F, 80, 2, {1, 4.5}, 3, 43},
        {0.1F, 40.4F, 1, {0, 0}, 0, 41},
    };
    for (const auto& each : cases) {
        const Advice advice = advice_for(
            {.tolerance = each.tolerance, .effective_length = each.length, .scale = each.scale},
            {.statistics = each.measured, .depth_to_clear = each.measured.max_depth});
        EXPECT_EQ(advice.depth, each.depth) << each.measured.max_depth;
        EXPECT_EQ(advice.free_length, each.free_length) << each.measured.max_depth;
    }
}

// One way to spoil a sound job and the traces it must leave. `toolpath` says whose journal
// receives the text, and `subject` is a part of that text, mostly the file at fault.
struct FailureCase {
    std::function<void(Job7&)> spoil;
    std::string console_line;  ///< How it begins.
    std::string text;          ///< How it begins after "3 *** "; when empty, as the console line.
    std::string subject;
    int toolpath = checked;
};

// The helpers return functions that run later, on a job that is already built. They capture by
// copy because their arguments are gone by then.
std::vector<FailureCase> failure_cases() {
    const auto without = [](const char* file) { return [=](Job7&) { kit::remove(file); }; };
    const auto holding = [](const char* file, const char* text) {
        return [=](Job7&) { kit::write_file(file, text); };
    };
    const auto with = [](int number, double value) {
        return [=](Job7& job) { job.tool[number] = value; };
    };
    const auto faces = [](const std::vector<Vec3>& records) {
        return [=](Job7& job) { job.write_face_list(records); };
    };
    const auto in_mode = [](int mode, const char* file) {
        return [=](Job7& job) {
            job.tool[96] = mode;
            kit::write_file(file, "");
        };
    };
    // Writing a file below the name turns the name into a directory, so no file can be created
    // there. Parameter 95 asks for the extended toolpath, without which outil.edt would not be
    // written.
    const auto blocked = [](const char* file) {
        return [=](Job7& job) {
            job.tool[95] = 1;
            kit::write_file(job.scratch.tmp(file) + "/taken", "");
        };
    };
    const std::string base = "ERROR : Problem while loading the surface base";
    // Full names, which the messages show, begin so.
    const std::string full = std::filesystem::temp_directory_path().root_path().string();
    const std::string loading = "ERROR : Problem while loading file " + full;
    const std::string no_face = "ERROR : No face to check against";
    // Each entry changes one thing in a job that would otherwise succeed, so the message can be
    // put down to that change.
    return {
        {with(91, 0), "ERROR : Invalid tolerance"},
        {with(93, 1e7), "ERROR : Invalid tool parameter 93"},
        {blocked("mode.4"), "ERROR : Cannot create file " + full, "", "mode.4"},
        {without("outil7.mul"), "ERROR : Cannot open file " + full, "", "outil7.mul"},
        {holding("outil7.mul", "no frame"), "ERROR : Cannot open toolpath 7"},
        {holding("outil7.mul", "0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n"),
         "ERROR : Cannot open toolpath 7"},
        {without("outil7.res"), "ERROR : Cannot open file " + full, "", "outil7.res"},
        {holding("outil7.res", "a header\n"), "ERROR : Cannot read line 1 of", "", "outil7.res"},
        {holding("outil7.res", "0 0 0 0\n0 0 0 1\n?\n25 0 0 1\n"), "ERROR : Cannot read line 3 of"},
        // A name that a directory holds cannot be deleted on any host, as a file that a viewer
        // holds cannot on Windows; in a mode that writes no such file too.
        {holding("outil7.1.edt/taken", ""), "ERROR : Cannot delete file " + full,
         "Cannot delete file " + full, "outil7.1.edt", target},
        {in_mode(2, "outil7.1.edt/taken"), "ERROR : Cannot delete file " + full,
         "Cannot delete file " + full, "outil7.1.edt", target},
        {in_mode(1, "outil7.edt/taken"), "ERROR : Cannot delete file " + full,
         "Cannot delete file " + full, "outil7.edt"},
        {blocked("outil.edt"), "ERROR : Cannot create file " + full, "Cannot create file " + full,
         "outil.edt", target},
        {without("outil7.hld"), "ERROR : Problem while loading " + full, loading, "outil7.hld"},
        {holding("outil7.hld", "#2 4\n"), "ERROR : Problem while loading " + full, loading,
         "outil7.hld"},
        {holding("outil7.hld", "#1 3\n0 0\n"), loading, "", "outil7.hld"},
        {holding("outil7.hld", "#1 1\n0 0\n"), "ERROR : Cannot create holder Grid",
         "Cannot create holder Grid"},
        {without("basepart.bas"), base, "", "basepart.bas"},
        {without("baseface.bas"), base, "", "baseface.bas"},
        {holding("basevisu.bas", "rubbish"), base, "", "basevisu.bas"},
        {faces({{1, 0, 0}, {1e9, 1e9, 0}, {0, 0, 0}}), base},
        {faces({{2, 0, 0}, {2, 0, 0}, {0, 0, 0}, {NAN, 1, 1}, {0, 0, 0}}), base},
        {[](Job7&) {
             // The plate joins the sound block, so a single bad allowance is enough to refuse the
             // whole base.
             kit::BaseEntity damaged = kit::plate({{0, 1}, {0, 1}}, 1);
             damaged.allowance = NAN;
             kit::write_surface_base({damaged});
         },
         base},
        // A sound base whose part the toolpath's axes take to where a list ends.
        {[](Job7& job) {
             // With its origin at x = -89975, the frame sees the block from 89995 to 90005, across
             // the limit of 90000.
             kit::write_tool_frame(job.scratch.zone("outil7.mul"),
                                   kit::frame_of({1, 0, 0}, {0, 1, 0}, {-89975, 0, 0}));
         },
         "ERROR : The part reaches 90000 mm or more in the axes of the toolpath, at record ", "",
         "basevisu.bas"},
        {faces({{2, 0, 0}, {0, 0, 0}}), no_face},
        {[](Job7& job) {
             // A surface that has polylines but no faces gives nothing to check against.
             job.remove_base();
             kit::write_surface_base({{.display_polylines = {{{0, 0, 0}, {9, 9, 9}}}}});
         },
         no_face},
    };
}

class FailedCheck : public testing::TestWithParam<FailureCase> {};

// A failure has to show in four places: on the console, in frverror.prg, in the journal of the
// toolpath concerned and by the run marker. The exit code stays 0, so a caller cannot tell by that
// alone.
TEST_P(FailedCheck, IsReportedAndLeavesTheRunMarker) {
    const FailureCase& failure = GetParam();
    const std::string text =
        "3 *** " + (failure.text.empty() ? failure.console_line : failure.text);
    Job7 job;
    failure.spoil(job);
    const kit::Outcome outcome = job.run();

    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_TRUE(job.scratch.has_run_marker());
    EXPECT_THAT(outcome.out, HasSubstr("\a*** " + failure.console_line));
    EXPECT_THAT(outcome.out, Not(HasSubstr("NO COLLISION")));
    EXPECT_THAT(kit::read_file(job.scratch.tmp("frverror.prg")), HasSubstr(text));
    EXPECT_THAT(get_journal_text(failure.toolpath, JREC_STATUS).value_or(""),
                testing::AllOf(testing::StartsWith(text), HasSubstr(failure.subject)));
    // A failed check must not leave a length that could be taken for advice.
    EXPECT_EQ(get_journal_text(checked, JREC_FREE_LENGTH), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FailedCheck, testing::ValuesIn(failure_cases()));

TEST_F(Check, WithoutToolDataThereIsNoJournalToTell) {
    // Calls the scratch zone's run and not Job7's, which would write the tool parameters.
    EXPECT_THAT(scratch.run("holder").out, HasSubstr("\a*** ERROR : No tool data\n"));
    EXPECT_THAT(kit::read_file(scratch.tmp("erreur.tmp")),
                HasSubstr("@(#)holder\t1.43 11/19/99 FRAVEL VERSION"));
    EXPECT_FALSE(kit::exists(scratch.tmp("outil.inf")));
}

TEST_F(Check, AToolFileCutOffInsideALineIsNoToolData) {
    kit::write_tool_parameters(scratch.tmp("outil.par"), tool);
    // The cut falls within the line of parameter 93. What precedes it is intact, but the file is
    // refused as a whole and no part of it is used.
    kit::cut_tool_parameters(scratch.tmp("outil.par"), 93);
    const kit::Outcome outcome = scratch.run("holder");
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_THAT(outcome.out, HasSubstr("\a*** ERROR : No tool data\n"));
    EXPECT_THAT(kit::read_file(scratch.tmp("frverror.prg")), HasSubstr("No tool data"));
    EXPECT_TRUE(scratch.has_run_marker());
    EXPECT_FALSE(kit::exists(scratch.zone("outil7.edt")));
}

TEST_F(Check, AGridTooLargeForMemoryEndsTheRun) {
    // The block alone, 10 by 20, takes 1e6 by 2e6 cells at this tolerance, which is 2e12 floats or
    // 8 terabytes.
    tool[91] = 1e-5;
    const kit::Outcome outcome = run();
    EXPECT_THAT(outcome.out, testing::EndsWith("\a*** Memory allocation failure in Grid::Grid.\n"));
    EXPECT_EQ(outcome.exit_code, 255);
    EXPECT_TRUE(scratch.has_run_marker());
}

TEST_F(Check, ACodeThatFillsItsColumnsIsNoResult) {
    // Its toolpath is read at blanks and by record number: the code would touch z.
    kit::write_toolpath(scratch.zone("outil7.res"), {{{{0, 0, 0}, 1}, {{50, 0, 0}, -12345}}});
    const kit::Outcome outcome = run();
    // Unlike the failures in the table, this one ends with the exit code 2 and writes its message
    // to the error output.
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_THAT(outcome.err, HasSubstr("no room for -12345 in a field of 6 columns"));
    EXPECT_TRUE(scratch.has_run_marker());
}

TEST_F(Check, AFullDiskIsNoResult) {
    kit::write_toolpath(scratch.zone("outil7.res"), {Locations(1000, {{25, 0, 0}})});
    // The limit holds for the program's run; the input was written before it.
    const kit::Outcome outcome = run({.file_size_limit = 20'000});
    EXPECT_EQ(outcome.exit_code, 2);
    // The figures are known by the time writing fails, but neither the report nor the journal may
    // show them without the toolpaths they belong to.
    EXPECT_THAT(outcome.out, Not(HasSubstr("RESULTS")));
    EXPECT_TRUE(scratch.has_run_marker());
    EXPECT_EQ(get_journal_text(checked, JREC_FREE_LENGTH), std::nullopt);
}

}  // namespace
}  // namespace fravel::holder
