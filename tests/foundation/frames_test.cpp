/*
 * Checks the geometry routines, the numbered frames built on them, and the files that hold frames,
 * views and file name patterns. The frame tests share one text, turned_frame, made of a title, a
 * matrix and its inverse; they write it into a scratch directory, define a frame from it and
 * compare converted points with values worked out by hand. A defined frame outlasts the call that
 * made it, so a conversion depends on the calculation frame having been defined earlier.
 */
#include <numbers>

#include <gmock/gmock.h>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/frames/file_types.hpp"
#include "foundation/frames/reperef.hpp"
#include "foundation/names/environ.hpp"
#include "foundation/space/separator.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::foundation {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

constexpr double quarter_turn = std::numbers::pi / 2;

// The limit applies to the distance between the two points, not to single coordinates.
MATCHER_P3(IsAt, x, y, z, "") {
    return distance(arg, Vec3d(x, y, z)) < 1e-5;
}

/// A frame whose x axis is the common y axis and whose origin lies at (10, 20, 30).
constexpr std::string_view turned_frame =
    "a title\n"
    "0 -1 0 10\n1 0 0 20\n0 0 1 30\n0 0 0 1\n"
    "0 1 0 -20\n-1 0 0 10\n0 0 1 -30\n0 0 0 1\n";

TEST(Geometry, RotationsAreRightHandedAndGiveTheirAnglesBack) {
    const auto about = [](EulerAngles angles) { return geo_rotation(geo_identity(), angles); };
    EXPECT_THAT(geo_xform_point({0, 1, 0}, about({.x = quarter_turn})), IsAt(0, 0, 1));
    EXPECT_THAT(geo_xform_point({0, 0, 1}, about({.y = quarter_turn})), IsAt(1, 0, 0));
    EXPECT_THAT(geo_xform_point({1, 0, 0}, about({.z = quarter_turn})), IsAt(0, 1, 0));

    // The middle angle, -0.5 about y, stays within a quarter turn, so the three angles have one
    // solution even when x is a quarter turn or -2.9.
    for (const double x : {0.3, quarter_turn, -2.9}) {
        // Applies the same angles one axis at a time starting with z, which RotationOrder::z_first
        // has to take apart again.
        const Matrix z_first =
            geo_product(geo_product(about({.z = 1.1}), about({.y = -0.5})), about({.x = x}));
        for (const EulerAngles found :
             {geo_euler_angles(about({x, -0.5, 1.1}), RotationOrder::x_first),
              geo_euler_angles(z_first, RotationOrder::z_first)}) {
            EXPECT_THAT(Vec3d(found.x, found.y, found.z), IsAt(x, -0.5, 1.1));
        }
    }
}

TEST(Geometry, TheInverseUndoesAndTheBoxHoldsEveryCorner) {
    const Matrix sheared = {2, 1, 0, 0, -1, 3, 1, 0, 0.5, 0, -4, 0, 7, -8, 9, 1};
    EXPECT_THAT(geo_product(sheared, geo_inverse(sheared)),
                Pointwise(FloatNear(1e-6F), geo_identity()));

    const Box box = {{0, 1}, {-1, 2}, {4, 7}};
    // Gathers the eight moved corners one by one, as the reference that geo_xform_box has to
    // equal.
    Box corners;
    for (const float x : {0.0F, 1.0F}) {
        for (const float y : {-1.0F, 2.0F}) {
            for (const float z : {4.0F, 7.0F}) corners.include(geo_xform_point({x, y, z}, sheared));
        }
    }
    EXPECT_TRUE(geo_equal3(geo_xform_box(box, sheared), corners));
    EXPECT_FALSE(geo_equal3(box, corners));
    // The tolerance grows with the numbers: 0.0009 in 1000 is 9e-7 and passes, 0.002 in 1000 is
    // 2e-6 and does not.
    EXPECT_TRUE(geo_equal(0, 5e-7) && geo_equal(1000, 1000.0009) && !geo_equal(1000, 1000.002));
}

TEST(Frames, ConversionsFollowTheScaledCalculationFrame) {
    const kit::Scratch scratch;
    kit::write_file("tool.mul", turned_frame);
    // A title, a matrix of three columns without a translation, and its inverse.
    kit::write_file("transfo.dat", "three columns\n1 0 0\n0 0 -1\n0 1 0\n1 0 0\n0 0 1\n0 -1 0\n");
    // With no calculation frame defined, the conversion reports WF_ERROR and hands the point back
    // unchanged.
    const Converted<Vec3> too_early = repf_point_to_calc(FRAME_CAD, {1, 2, 3});
    EXPECT_EQ(too_early.code, WF_ERROR);
    EXPECT_THAT(too_early.value, IsAt(1, 2, 3));

    ASSERT_EQ(*repf_define_scaled(FRAME_CALCUL, 2, "tool.mul   "), FRAME_CALCUL);
    // The inverse in the file gives (21 - 20, 10 - 10, 33 - 30) = (1, 0, 3), and the scale of 2
    // makes it (2, 0, 6).
    EXPECT_THAT(*rep_point_to_calc(FRAME_CAD, {10, 21, 33}), IsAt(2, 0, 6));
    EXPECT_THAT(*rep_point_from_calc(FRAME_CAD, {2, 0, 6}), IsAt(10, 21, 33));
    EXPECT_THAT(*rep_vector_to_calc(FRAME_CAD, {0, 1, 0}), IsAt(2, 0, 0));
    // The first matrix of transfo.dat turns (0, 1, 0) into (0, 0, 1), which the calculation frame
    // leaves alone but for the scale.
    EXPECT_THAT(*rep_vector_to_calc(FRAME_MACHINE, {0, 1, 0}), IsAt(0, 0, 2));
    // A point whose x is the separator marks a break in the polyline and must pass through
    // unconverted.
    EXPECT_THAT(repf_points_to_calc(FRAME_CAD, Polyline3{{separator, 1, 1}, {10, 20, 30}}).value,
                ElementsAre(IsAt(separator, 1, 1), IsAt(0, 0, 0)));

    // Numbers handed out for any_frame start at 4 and run up to frame_count; after that the table
    // is full and the next request fails.
    for (int expected = 4; expected <= frame_count; ++expected) {
        EXPECT_EQ(*repf_define(any_frame, "tool.mul"), expected);
    }
    EXPECT_FALSE(repf_define(any_frame, "CAD"));
    // This frame comes from the same file as the calculation frame, so the two coincide and only
    // the scale of 2 remains.
    EXPECT_THAT(*rep_point_to_calc(frame_count, {1, 2, 3}), IsAt(2, 4, 6));
    EXPECT_FALSE(rep_point_to_calc(frame_count + 1, {}));
}

TEST(Frames, AFileThatCannotBeReadLeavesTheFrameInvalid) {
    const kit::Scratch scratch;
    std::vector<std::string> warnings;
    err_set_handlers({.warning = [&](std::string_view text) { warnings.emplace_back(text); }});
    kit::write_file("short", "title\n1 0\n");
    // The eight characters cut off are the last row of the inverse, so the first matrix is still
    // complete.
    kit::write_file("cut off", turned_frame.substr(0, turned_frame.size() - 8));

    for (const char* name : {"missing", "short", "cut off"}) {
        // Each round starts from a valid calculation frame, so the missing conversion afterwards
        // is due to the failed definition.
        ASSERT_EQ(rep_define_file(FRAME_CALCUL, "CAD"), WF_OK);
        EXPECT_EQ(rep_define_file(FRAME_CALCUL, name), WF_ERROR) << name;
        EXPECT_FALSE(rep_get_to_calc(FRAME_CAD)) << name;
    }
    // A file that does not exist fails without a read error; only the two that end too early are
    // reported.
    EXPECT_THAT(warnings, ElementsAre("read error short", "read error cut off"));
    err_set_handlers({});
}

TEST(FrameFiles, ASignSeparatesTwoRealsAndACommaDoesNot) {
    const kit::Scratch scratch;
    // Offset 17 skips the title and the first row of turned_frame, 8 and 9 characters, and keeps
    // the line break before the second row.
    const auto read_with_first_row = [](const std::string& row) {
        kit::write_file("frame", "title\n" + row + std::string(turned_frame.substr(17)));
        return geo_read_frame("frame");
    };
    const Result<FrameMatrices> touching = read_with_first_row("0.000-1.000 0.000-1000.000");
    ASSERT_TRUE(touching);
    // The fourth value of the first row lands at index 12, so a row of the file is spread over the
    // matrix in steps of four.
    EXPECT_EQ(touching->matrix[12], -1000);
    EXPECT_EQ(read_with_first_row("0,000 -1,000 0,000 10,000").error(), WF_READERR);
    // 1e39 is beyond the largest float, about 3.4e38, and counts as unreadable.
    EXPECT_EQ(read_with_first_row("0 -1 0 1e39").error(), WF_READERR);
}

TEST(FrameFiles, AViewFileIsAFrameFileWithThreePairs) {
    const kit::Scratch scratch;
    kit::write_file("data/frame.ref", turned_frame);
    const ViewData view = {*geo_read_frame_stem("frame"), {{{1, 2}, {3, 4}, {5, 6.5}}}};
    ASSERT_EQ(geo_write_view_stem("top", view), WF_OK);

    const std::vector<std::string> lines = kit::lines_of(kit::read_file("data/top.trn"));
    // One title, eight matrix rows and three pairs.
    ASSERT_EQ(lines.size(), 12U);
    EXPECT_EQ(lines[0], "  1");
    EXPECT_EQ(lines[1], "  0.000000  -1.000000  0.000000  10.000000");
    EXPECT_EQ(lines[11], "  5.000000  6.500000");
    EXPECT_EQ(geo_read_view_stem("top")->pairs, view.pairs);
    // Read as a plain frame, the view file gives its matrices and the pairs after them do no harm;
    // the reverse, a frame file read as a view, fails for want of pairs.
    EXPECT_EQ(rep_read_file("data/top.trn")->inverse, view.frame.inverse);
    EXPECT_EQ(geo_read_view("data/frame.ref").error(), WF_READERR);
    EXPECT_EQ(geo_read_view("missing").error(), WF_NOFILE);
    EXPECT_EQ(geo_write_frame("missing/frame", view.frame), WF_WRITEERR);
}

TEST(FileTypes, NamesComeFromThePatternOrItsOverride) {
    const kit::Scratch scratch;
    EXPECT_EQ(geo_file_name(FileType::TOOL_VIEW, "outil12").text, scratch.zone("outil12.mul"));
    EXPECT_EQ(geo_file_name(FileType::PART, "ignored").text, scratch.zone("basepart.bas"));
    // A type without a pattern yields the stem itself.
    EXPECT_EQ(geo_file_name(FileType{7}, "stem").text, "stem");
    EXPECT_EQ(geo_file_name(FileType::TOOLPATH, "outil12", 20).code, WF_TOOLONG);

    // TOOLPATH gets a new directory and extension, while the empty HOLDER entry leaves the
    // extension hld in force.
    kit::write_file(scratch.home("config/files.cfg"),
                    "[Fravel files names]\nTOOLPATH = $TMP/*.cl\nHOLDER =\n");
    ASSERT_EQ(env_load_files("files.cfg", "?CFG"), WF_OK);
    EXPECT_EQ(geo_file_name(FileType::TOOLPATH, "a").text, scratch.tmp("a.cl"));
    EXPECT_EQ(geo_file_ext(FileType::HOLDER), "hld");
}

}  // namespace
}  // namespace fravel::foundation
