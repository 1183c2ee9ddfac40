// Point files and the choice of an axis system.
#include "tests/kit/files.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/frames/reperef.hpp"
#include "programs/edgechain/files/point_file.hpp"
#include "programs/edgechain/files/repenv.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/tool_files.hpp"

namespace fravel::edgechain {
namespace {

using namespace foundation;

// Checks how point files are written and read back, and how a calculation frame is chosen by name.
// Point entries go through ecpts and are compared record by record, then through read_pieces. The
// axis tests define FRAME_CALCUL in several ways and convert one CAD point after each, so the
// order of the steps matters: a later check relies on the frame that the last successful
// definition left.
TEST(PointFile, JoinsPiecesThatTouchAndLeavesOutLonePoints) {
    const Vec3 a{0, 0, 0};
    const Vec3 b{1, 2, 3};
    // The tolerance holds for each coordinate by itself: near_b is 0.009 off on every axis, about
    // 0.0156 in a straight line, and still joins, while 0.011 in z alone keeps above_b apart.
    const Vec3 near_b{1.009, 1.991, 3.009};
    const Vec3 above_b{1, 2, 3.011};
    const Vec3 c{7, 8, 9};
    const Vec3 up{100000, 100000, 100000};
    const Vec3 edge{99999, 99999, 99999};
    const struct {
        const char* name;
        Polyline3 entries;
        Polyline3 records;
    } cases[] = {
        {"nothing", {}, {edge, edge}},
        {"touching", {a, b, up, near_b, c, up}, {edge, a, b, c, edge}},
        {"apart in z", {a, b, up, above_b, c, up}, {edge, a, b, up, above_b, c, edge}},
        {"a lone point is no bridge", {a, b, up, c, up, c, a, up}, {edge, a, b, up, c, a, edge}},
    };
    const kit::Scratch scratch;
    for (const auto& [name, entries, expected] : cases) {
        ecpts(entries, "$TMP/points");
        std::vector<std::string> records;
        for (const Vec3 record : expected) records.push_back(kit::bytes_of(record));
        EXPECT_EQ(kit::unformatted_records(scratch.tmp("points")), records) << name;
    }

    ecpts(Polyline3{a, up, b, c, up}, "$TMP/points");
    EXPECT_EQ(read_pieces("$TMP/points"), std::vector<Polyline3>(1, {b, c}));
}

TEST(AxisSystem, IsTheCadTheMachineOrAFile) {
    const kit::Scratch scratch;
    kit::write_tool_frame(scratch.zone("transfo.dat"),
                          kit::frame_of({1, 0, 0}, {0, 1, 0}, {10, 0, 0}));
    kit::write_tool_frame(scratch.zone("turned"), kit::frame_of({0, 1, 0}, {-1, 0, 0}));
    const auto converted = [] { return *rep_point_to_calc(FRAME_CAD, {1, 2, 3}); };

    ASSERT_EQ(repenv_define(FRAME_CALCUL, "MACHINE"), WF_OK);
    EXPECT_EQ(converted(), Vec3(-9, 2, 3));
    ASSERT_EQ(repenv_define_scaled(FRAME_CALCUL, 2, "CAO"), WF_OK);
    EXPECT_EQ(converted(), Vec3(2, 4, 6));
    // The file's x axis is the CAD's y and its y axis the CAD's -x, so (1, 2, 3) becomes (2, -1,
    // 3); the blanks and the tab after the name must not count.
    ASSERT_TRUE(repenvf_define(FRAME_CALCUL, "$FRVZONE/turned  \t"));
    EXPECT_EQ(converted(), Vec3(2, -1, 3));

    // The failure leaves the turned frame in force.
    EXPECT_EQ(repenv_define(FRAME_CALCUL, "cad"), WF_NOFILE);
    EXPECT_TRUE(repenvf_define(FRAME_CAD, "MACHINE"));
    EXPECT_EQ(converted(), Vec3(2, -1, 3));
}

TEST(AxisSystem, TakesFreeSlotsUntilNoneIsLeft) {
    const kit::Scratch scratch;
    for (int slot = 4; slot <= 8; ++slot) EXPECT_EQ(*repenvf_define(any_frame, "CAD"), slot);
    EXPECT_EQ(repenvf_define(any_frame, "CAD").error(), WF_ERROR);
}

}  // namespace
}  // namespace fravel::edgechain
