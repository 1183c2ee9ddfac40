// The real program on loops of known length and area, and its ways of stopping.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/space/segment.hpp"
#include "foundation/workzone/zone.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/surface_text.hpp"
#include "tests/kit/tool_files.hpp"

namespace fravel::edgechain {
namespace {

using std::numbers::pi;
using testing::HasSubstr;
using Chains = std::vector<Polyline>;

// Runs the edgechain program in a scratch folder and compares what it leaves behind with curves
// whose points, length or area are known. run() writes a curve file and the flag file that picks
// the mode, starts the program and takes the flag away again. written_chains() turns the records
// of the result back into chains, and expect_refusal() checks a run that stopped with a message.
// TwoLoops supplies an outline and a hole cut into curves of many types. Files in the scratch
// folder outlast a run, so the steps inside a test build on each other.
const std::string pen_up = kit::bytes_of(99999.0F, 99999.0F, 99999.0F, 0);
const std::string triangle = kit::polyline_text({{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 0, 0}});
const Polyline triangle_chain{{0, 0}, {9, 0}, {9, 9}, {0, 0}};

class Edgechain : public testing::Test {
protected:
    // Parameter 2 picks the axis files of the tool: with 7 they are outil7.mul and outil7.tra.
    Edgechain() { use_toolpath(7); }

    void use_toolpath(double number) {
        kit::write_tool_parameters(scratch.tmp("outil.par"), {{2, number}});
    }

    /// Runs with this one flag file, and the curves in the file that it asks for.
    kit::Outcome run(const std::string& flag, const std::string& curves,
                     const kit::RunOptions& options = {}) {
        kit::write_file(scratch.tmp(flag == "con_bin" ? "frvcon.cou" : "courbe.frv"), curves);
        kit::write_file(scratch.tmp(flag), "");
        kit::remove(scratch.tmp("erreur.tmp"));
        kit::Outcome outcome = scratch.run("edgechain", options);
        // Without this the next run would find two flags at once; a test that wants a stray flag
        // writes it itself.
        kit::remove(scratch.tmp(flag));
        return outcome;
    }

    Chains chains_of(const std::string& flag, const std::string& curves) {
        const kit::Outcome outcome = run(flag, curves);
        EXPECT_EQ(outcome.out + outcome.err, "");
        return written_chains();
    }

    /// Of a run that must have ended normally.
    Chains written_chains() {
        EXPECT_FALSE(scratch.has_run_marker());
        EXPECT_FALSE(kit::exists(scratch.tmp("cur.lim")));
        const std::vector<std::string> records = kit::unformatted_records(result);
        EXPECT_EQ(records.at(0), pen_up);
        EXPECT_EQ(records.at(records.size() - 1), pen_up);
        Chains chains;
        // The last record only closes the file and opens no chain. Pen-up, four points, pen-up
        // gives one chain of four points; a single pen-up, being both first and last record, gives
        // none.
        for (std::size_t i = 0; i + 1 < records.size(); ++i) {
            if (records[i] == pen_up) {
                chains.emplace_back();
            } else {
                // A record has 16 bytes: x and y as floats, then z and a last word that must both
                // be zero.
                EXPECT_EQ(records[i].substr(8), std::string(8, '\0'));
                chains.at(chains.size() - 1).push_back(kit::value_at<Vec2>(records[i], 0));
            }
        }
        return chains;
    }

    // A refusal still exits with 0, so it is the message and the run marker left behind that tell
    // it from a success.
    void expect_refusal(const kit::Outcome& outcome, const std::string& text) {
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_THAT(outcome.out, HasSubstr(" Error number  200 : " + text));
        EXPECT_TRUE(scratch.has_run_marker());
    }

    const kit::Scratch scratch;
    const std::string result = scratch.tmp("milieu.tmp");
};

struct Curve {
    std::string text;
    Vec3d from;
    Vec3d to;
};

/// A plate of 60 by 40 whose corners have the radius 10, but for one that is a parabola; and a
/// hole of radius 8. Every type of curve takes part.
class TwoLoops {
public:
    // Arc length of the parabola with the poles (10, 40), (0, 40) and (0, 30): 10 + 10 * asinh(1)
    // / sqrt(2).
    static constexpr double parabola_length = 16.23225;
    static constexpr double outline_length = 120 + 15 * pi + parabola_length;
    // Each round corner takes 100 - 25 * pi off the rectangle. The parabola cuts off a third of
    // the triangle of area 50 that its poles form, hence 50 / 3.
    static constexpr double outline_area = 2400 - 3 * (100 - 25 * pi) - 50.0 / 3;
    static constexpr std::size_t curve_count = 12;

    /// Every curve once and a third of them twice, in any order and direction.
    static std::string shuffled(unsigned seed) {
        std::mt19937 random(seed);
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < curve_count; ++i) {
            // Seed 1 doubles the curves 2, 5, 8 and 11, which makes 16 in all; three seeds in a
            // row double every curve once.
            order.insert(order.end(), is_doubled(i, seed) ? 2 : 1, i);
        }
        while (true) {
            std::ranges::shuffle(order, random);
            std::vector<Curve> curves;
            for (const std::size_t i : order) curves.push_back(curve(i, random() % 2 == 0));
            // A copy that continues its neighbour becomes one piece with it, and is not recognised.
            bool hides_a_copy = false;
            for (std::size_t i = 1; i < order.size(); ++i) {
                hides_a_copy |= distance(curves[i - 1].to, curves[i].from) < 0.1 &&
                                (is_doubled(order[i - 1], seed) || is_doubled(order[i], seed));
            }
            if (hides_a_copy) continue;
            std::string text;
            for (const Curve& each : curves) text += each.text;
            return text;
        }
    }

private:
    static bool is_doubled(std::size_t number, unsigned seed) { return (number + seed) % 3 == 0; }

    static Curve curve(std::size_t number, bool reversed) {
        switch (number) {
            case 0: return polynomial(22, {{10, 0, 0}, {25, 0, 0}, {30, 0, 0}}, reversed);
            case 1: return polynomial(1, {{30, 0, 0}, {50, 0, 0}}, reversed);
            case 2: return arc(14, {50, 10, 0}, 10, -pi / 2, 0, reversed);
            case 3: return polynomial(2, {{60, 10, 0}, {60, 20, 0}, {60, 30, 0}}, reversed);
            case 4: return arc(9, {50, 30, 0}, 10, 0, pi / 2, reversed);
            case 5: return polynomial(4, {{50, 40, 0}, {10, 40, 0}}, reversed);
            case 6: return polynomial(6, {{10, 40, 0}, {0, 40, 0}, {0, 30, 0}}, reversed);
            case 7: return polynomial(5, {{0, 30, 0}, {0, 10, 0}}, reversed);
            case 8: return arc(14, {10, 10, 0}, 10, pi, 1.5 * pi, reversed);
            case 9: return arc(14, {30, 20, 5}, 8, 0, 2, reversed);
            case 10: return arc(9, {30, 20, 5}, 8, 2, 4.5, reversed);
            default: return arc(14, {30, 20, 5}, 8, 4.5, 2 * pi, reversed);
        }
    }

    static Curve polynomial(int type, std::vector<Vec3d> poles, bool reversed) {
        if (reversed) std::ranges::reverse(poles);
        const Vec3d from = poles.front();
        const Vec3d way = poles.back() - from;
        std::string data = kit::points_text(poles);
        if (type == 4) data = kit::points_text({from, way});
        // The line is written as origin + t * direction with t from 1 to 3. For (0, 30) to (0, 10)
        // the origin is (0, 40) and the direction (0, -10), so t = 1 gives y = 30 and t = 3 gives
        // y = 10.
        if (type == 5) data = "1 3\n" + kit::points_text({from - way / 2, way / 2});
        return {kit::header_text(static_cast<int>(poles.size()), 1, type) + data, from, from + way};
    }

    /// Reversed, it is the arc of the opposite angles seen from below.
    static Curve arc(int type, Vec3d centre, double radius, double from, double to, bool reversed) {
        // With the second axis turned over, the angle 2 * pi - t lands on the point of angle t.
        // The arc from -pi / 2 to 0 around (50, 10) then runs from 2 * pi, at (60, 10), to 2.5 *
        // pi, at (50, 0).
        const kit::Arc arc =
            reversed ? kit::Arc{centre, radius, 2 * pi - to, 2 * pi - from, {1, 0, 0}, {0, -1, 0}}
                     : kit::Arc{centre, radius, from, to};
        kit::Nurbs nurbs = kit::nurbs_arc(centre, radius, from, to);
        // Turning only the poles round reverses the curve as long as the rest of the nurbs reads
        // the same from both ends.
        if (reversed) std::ranges::reverse(nurbs.poles);
        return {type == 14 ? kit::arc_text(arc) : kit::nurbs_text(nurbs), arc.at(arc.from),
                arc.at(arc.to)};
    }
};

/// Chords within the tolerance of 0.01 lose less than this of a curve.
void expect_loop(const Polyline& chain, double length, double area, double curved_length) {
    EXPECT_LT(distance(chain.front(), chain.back()), 1e-4);
    EXPECT_NEAR(path_length(chain), length, 0.03);
    EXPECT_NEAR(std::abs(signed_area(chain)), area, 0.01 * curved_length);
}

TEST_F(Edgechain, ShuffledReversedAndDuplicatedPiecesGiveEachLoopOnce) {
    for (unsigned seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(seed);
        Chains chains = chains_of("ferme.oui", TwoLoops::shuffled(seed));
        ASSERT_EQ(chains.size(), 2);
        // The order of the loops is not relied on: the hole, about 50 long against 183, is put
        // first.
        std::ranges::sort(chains, {}, path_length<Polyline>);
        expect_loop(chains[0], 16 * pi, 64 * pi, 16 * pi);
        expect_loop(chains[1], TwoLoops::outline_length, TwoLoops::outline_area,
                    TwoLoops::outline_length - 120);
    }
}

TEST_F(Edgechain, GapsAreBridgedOnlyInTheClosedMode) {
    const std::string curves = kit::polyline_text({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}}) +
                               kit::polyline_text({{0, 0.5, 4}, {0, 10, 5}, {9, 10, 6}});
    // The second curve is taken backwards, and straight lines close the gap of 1 from (10, 10) to
    // (9, 10) and that of 0.5 from (0, 0.5) to (0, 0). The z values from 1 to 6 must leave no
    // trace.
    EXPECT_EQ(chains_of("ferme.oui", curves),
              Chains(1, {{0, 0}, {10, 0}, {10, 10}, {9, 10}, {0, 10}, {0, 0.5}, {0, 0}}));

    const Chains open{{{0, 0}, {10, 0}, {10, 10}}, {{0, 0.5}, {0, 10}, {9, 10}}};
    EXPECT_EQ(chains_of("ferme.non", curves), open);
    // With both flags present ferme.non wins.
    kit::write_file(scratch.tmp("ferme.oui"), "");
    EXPECT_EQ(chains_of("ferme.non", curves), open);
}

TEST_F(Edgechain, TheClosedModeDropsAChainThatEnclosesNothing) {
    EXPECT_EQ(chains_of("ferme.oui", kit::polyline_text({{20, 0, 0}, {25, 0, 0}}) + triangle),
              Chains{triangle_chain});
}

TEST_F(Edgechain, WorksInTheScaledAxesOfTheTool) {
    const std::string curve = kit::polyline_text({{11, 22, 33}, {14, 26, 38}});
    ASSERT_TRUE(foundation::zone_put_ec(foundation::append_record, 2));
    EXPECT_EQ(chains_of("ferme.non", curve), Chains(1, {{11, 22}, {14, 26}}));

    // The tool looks along x.
    kit::write_tool_frame(scratch.zone("outil7.mul"),
                          kit::frame_of({0, 1, 0}, {0, 0, 1}, {10, 20, 30}));
    // (11, 22, 33) less the origin is (1, 2, 3); its parts along the frame's two axes are 2 and 3,
    // and the scale 2 makes them (4, 6).
    EXPECT_EQ(chains_of("ferme.non", curve), Chains(1, {{4, 6}, {12, 16}}));

    kit::write_tool_frame(scratch.zone("outil7.tra"), kit::frame_of({0, 1, 0}, {-1, 0, 0}));
    // outil7.tra goes before outil7.mul, which is still there: x is twice the old y, 44, and y is
    // minus twice the old x, -22.
    EXPECT_EQ(chains_of("ferme.non", curve), Chains(1, {{44, -22}, {52, -28}}));

    // With 0.9 the file name has no number, and the files of tool 7 no longer count.
    use_toolpath(0.9);
    kit::write_tool_frame(scratch.tmp("outil.mul"));
    EXPECT_EQ(chains_of("ferme.non", curve), Chains(1, {{22, 44}, {28, 52}}));
}

TEST_F(Edgechain, LoopsKeepTheirShapeInATurnedAndScaledFrame) {
    ASSERT_TRUE(foundation::zone_put_ec(foundation::append_record, 4));
    kit::write_tool_frame(scratch.zone("outil7.mul"),
                          kit::frame_of({0.6, 0.8, 0}, {-0.8, 0.6, 0}, {30, 20, 0}));
    Chains chains = chains_of("ferme.oui", TwoLoops::shuffled(1));
    ASSERT_EQ(chains.size(), 2);
    std::ranges::sort(chains, {}, path_length<Polyline>);
    // The frame's origin is the centre of the hole, so its points lie 8 * 4 from zero. Lengths
    // grow by 4 and areas by 16, while the margin of 0.03 on a length stays as it was.
    for (const Vec2 point : chains[0]) EXPECT_NEAR(length(point), 32, 1e-3);
    expect_loop(chains[1], 4 * TwoLoops::outline_length, 16 * TwoLoops::outline_area,
                4 * (TwoLoops::outline_length - 120));
}

TEST_F(Edgechain, TheContourModeOnlyConverts) {
    kit::write_tool_frame(scratch.zone("outil7.mul"),
                          kit::frame_of({1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    kit::write_file(scratch.tmp("ferme.oui"), "");
    const std::string apart = kit::polyline_text({{7, 7, 7}, {8, 8, 8}});
    // The first two curves join, as their ends are 0.005 apart, and the copy of the last one is
    // kept: this mode neither removes duplicates nor closes loops, though ferme.oui is there too.
    // The frame's origin takes 1 off each z.
    run("con_bin", kit::polyline_text({{0, 0, 0}, {1, 2, 3}}) +
                       kit::polyline_text({{1, 2.005, 3}, {4, 5, 6}}) + apart + apart);

    const auto record = [](float x, float y, float z) { return kit::bytes_of(x, y, z); };
    const std::string edge = record(99999, 99999, 99999);
    const std::string up = record(1e5, 1e5, 1e5);
    EXPECT_THAT(kit::unformatted_records(scratch.tmp("bin.res")),
                testing::ElementsAre(edge, record(0, 0, -1), record(1, 2, 2), record(4, 5, 5), up,
                                     record(7, 7, 6), record(8, 8, 7), up, record(7, 7, 6),
                                     record(8, 8, 7), edge));
    EXPECT_FALSE(kit::exists(result));
    EXPECT_FALSE(scratch.has_run_marker());
}

TEST_F(Edgechain, NoPointOfAVeryLongCurveIsLost) {
    constexpr int piece_count = 5200;
    constexpr int steps = 10;
    // The radius alternates between 4000 and 4001, so no three neighbours are in line and none is
    // needless. The number of steps is even, so the last point, at 2 * pi, has the radius of the
    // first and the loop closes.
    const auto tooth = [](int step) {
        const double angle = 2 * pi * step / (piece_count * steps);
        return (4000 + step % 2) * Vec3d(std::cos(angle), std::sin(angle), 0);
    };
    std::string curves;
    for (int piece = piece_count; piece-- > 0;) {
        std::vector<Vec3d> points;
        for (int step = 0; step <= steps; ++step) points.push_back(tooth(piece * steps + step));
        curves += kit::polyline_text(points);
    }
    const Chains chains = chains_of("ferme.oui", curves);
    ASSERT_EQ(chains.size(), 1);
    EXPECT_GT(chains[0].size(), piece_count * steps);
    // The 52000 triangles from the centre have the area 4000 * 4001 * sin(angle) / 2 each, nearly
    // pi * 4000 * 4001 together. Losing one outer point costs only about 0.48, so the count above
    // is needed as well.
    EXPECT_NEAR(signed_area(chains[0]), pi * 4000 * 4001, 5);
}

TEST_F(Edgechain, ACurveThatCannotBeClosedLeavesTheOldResult) {
    kit::write_file(result, "old");
    const std::string spur = kit::polyline_text({{-5, 0, 0}, {0, 0, 0}});
    // The end at (-5, 0) meets no other curve, and the refusal comes before the old file is
    // touched.
    expect_refusal(run("ferme.oui", triangle + spur), "Curve limit not closed");
    EXPECT_EQ(kit::read_file(result), "old");
}

TEST_F(Edgechain, AChainThatStaysOpenEndsTheResult) {
    // Three ways between two points: no end is open, yet no single round takes them all.
    const auto three_ways = [](double apart) {
        std::string curves = triangle;
        for (const double y : {-9, 9, 20}) {
            curves += kit::polyline_text({{30, 0, 0}, {35, y, 0}, {30 + apart, 0, 0}});
        }
        return curves;
    };
    EXPECT_EQ(chains_of("ferme.oui", three_ways(0.09)).size(), 2);
    expect_refusal(run("ferme.oui", three_ways(0.11)), " No closing curve");
    // The triangle was already written when the run stopped: one pen-up and four points, without
    // the pen-up that would close the file.
    EXPECT_EQ(kit::unformatted_records(result).size(), 1 + triangle_chain.size());
}

TEST_F(Edgechain, InputThatWouldGiveAWrongCurveIsRefused) {
    // Every coordinate, in either sign: a turn of the axes brings any of them to x.
    const std::string refusal =
        "Curve coordinates out of range: a limit curve, scale included, "
        "must lie between -90000 and 90000 mm in x, y and z";
    // The limit itself is out: exactly 90000 is refused, while 89990 passes below.
    for (const Vec3 far : {Vec3(90010, 0, 0), Vec3(-90010, 0, 0), Vec3(0, 90000, 0),
                           Vec3(0, -90010, 0), Vec3(0, 0, 90010), Vec3(0, 0, -90010)}) {
        expect_refusal(run("ferme.non", kit::polyline_text({{0, 0, 0}, far})), refusal);
    }
    EXPECT_FALSE(kit::exists(result));
    const Chains near =
        chains_of("ferme.non", kit::polyline_text({{-89990, 0, 0}, {0, 89990, -89990}}));
    ASSERT_EQ(near.size(), 1);
    EXPECT_EQ(near[0].front(), Vec2(-89990, 0));
    EXPECT_EQ(near[0].back(), Vec2(0, 89990));
    kit::remove(result);

    // At the zone's scale, which the tool's axes bring.
    kit::write_tool_frame(scratch.zone("outil7.mul"));
    // Scaled by 1000, 90.01 becomes 90010. The returned record number is needed to set the same
    // record back to 1 afterwards.
    const auto scale = foundation::zone_put_ec(foundation::append_record, 1000);
    ASSERT_TRUE(scale);
    expect_refusal(run("ferme.non", kit::polyline_text({{0, 0, 0}, {0, 90.01, 0}})), refusal);
    ASSERT_TRUE(foundation::zone_put_ec(*scale, 1));

    kit::write_file(scratch.zone("outil7.tra"), "  1\n 1 0 0 0\n 0 1");
    expect_refusal(run("ferme.non", triangle), "Cannot read the axis system");

    use_toolpath(1e12);
    expect_refusal(run("ferme.non", triangle), "outil.par: parameter 2 is out of range");
    EXPECT_FALSE(kit::exists(result));
}

TEST_F(Edgechain, OnlyAMissingCurveFileGivesNoChain) {
    kit::write_file(scratch.tmp("ferme.oui"), "");
    EXPECT_EQ(scratch.run("edgechain").out, "");
    EXPECT_EQ(written_chains(), Chains{});

    // A file below it turns courbe.frv into a folder: the name exists but cannot be read, which
    // must not pass for a missing file.
    kit::write_file(scratch.tmp("courbe.frv/makes it a folder"), "");
    EXPECT_THAT(scratch.run("edgechain").out, testing::HasSubstr("Cannot open the curve file"));
    EXPECT_TRUE(scratch.has_run_marker());
}

TEST_F(Edgechain, StopsSilentlyWithoutAModeOrATool) {
    const auto expect_silent_stop = [this](const kit::Outcome& outcome) {
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_EQ(outcome.out + outcome.err, "");
        EXPECT_TRUE(scratch.has_run_marker());
        EXPECT_FALSE(kit::exists(result));
    };
    expect_silent_stop(run("no.flag", triangle));
    kit::cut_tool_parameters(scratch.tmp("outil.par"), 2);
    expect_silent_stop(run("ferme.oui", triangle));
    kit::remove(scratch.tmp("outil.par"));
    expect_silent_stop(run("ferme.oui", triangle));
}

TEST_F(Edgechain, AFullDiskIsNoSuccess) {
    std::vector<Vec3d> zigzag;
    for (int i = 0; i < 48; ++i) zigzag.emplace_back(i, i % 2, 0);
    const std::string curve = kit::polyline_text(zigzag);
    // The work file of 50 records of 20 bytes fits; the result, of 24 bytes a record, does not.
    EXPECT_EQ(run("ferme.non", curve, {.file_size_limit = 1100}).exit_code, 2);
    EXPECT_TRUE(scratch.has_run_marker());
    // Records of three floats take 20 bytes here as well, so 50 of them need 1000 and do not fit
    // into 900.
    EXPECT_EQ(run("con_bin", curve, {.file_size_limit = 900}).exit_code, 2);
    EXPECT_TRUE(scratch.has_run_marker());
}

}  // namespace
}  // namespace fravel::edgechain
