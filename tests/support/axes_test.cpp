/*
 * Checks the global transform kept in a file, the change of frame for boxes and points, and the
 * pairs read from a frame file. The tests put an input file in place, by hand or through defmat,
 * and then call the code that depends on it. Where the case without a file is tested, it comes
 * first, because a file once written stays for the later steps of that test.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "foundation/frames/reperes.hpp"
#include "platform/io/stop.hpp"
#include "support/axes/defmat.hpp"
#include "support/axes/litran.hpp"
#include "support/axes/multvu.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/tool_files.hpp"

namespace fravel::support {
namespace {

using namespace foundation;
using namespace kit;
using namespace testing;

MATCHER_P(IsNear, point, "") {
    return distance(arg, point) < 1e-4;
}

class Axes : public Test {
protected:
    Scratch scratch;
    const std::string transform_file = scratch.zone("transfrm.dat");
};

TEST_F(Axes, TheGlobalTransformIsOnOnlyForTheFlagOne) {
    const Vec3 point(1, 2, 3);
    // Three rows hold the images of the x, y and z axes, and three more hold the inverse; commas
    // separate as well as blanks. Point (1, 2, 3) becomes 1*(0,1,0) + 2*(0,0,1) + 3*(1,0,0) = (3,
    // 1, 2).
    const std::string matrices = "0 1 0\n0,0,1\n1 0 0\n0 0 1\n1 0 0\n0 1 0\n";
    EXPECT_EQ(apltrn(litran(), point), point);
    write_file(transform_file, "2\n" + matrices);
    EXPECT_EQ(aplinv(litran(), point), point);

    write_file(transform_file, "1\n" + matrices);
    GlobalTransform transform = litran();
    EXPECT_EQ(apltrn(transform, point), Vec3(3, 1, 2));
    EXPECT_EQ(aplinv(transform, {3, 1, 2}), point);
    suptrn(transform);
    EXPECT_EQ(apltrn(transform, point), point);

    // Flag 1 promises six rows, so a file that stops after one must throw.
    write_file(transform_file, "1\n0 1 0\n");
    EXPECT_THROW((void)litran(), platform::IoError);
}

TEST_F(Axes, EveryNamedAxisIsTurnedExactlyOntoZ) {
    const std::vector<std::pair<std::vector<std::string>, Vec3>> axes = {
        {{"Z+", "+z", "z"}, {0, 0, 1}},  {{"z-", "-Z"}, {0, 0, -1}},
        {{"Y+", "+Y", "Y "}, {0, 1, 0}}, {{"y-", "-Y axis"}, {0, -1, 0}},
        {{"X+", "+X", "x"}, {1, 0, 0}},  {{"X-", "-x"}, {-1, 0, 0}}};
    for (const auto& [names, axis] : axes) {
        for (const std::string& name : names) {
            // With an axis name the angles have no effect, so the comparisons below can be exact.
            defmat(name, {10, 20, 30}, transform_file);
            EXPECT_EQ(apltrn(litran(), axis), Vec3(0, 0, 1)) << name;
            EXPECT_EQ(aplinv(litran(), {0, 0, 1}), axis) << name;
        }
    }
    // A child process lets the printed message be captured, while the file it wrote remains for
    // the parent to read.
    EXPECT_EQ(scratch.run_forked([&] {
                         defmat("zz ", {10, 20, 30}, transform_file);
                     })
                  .out,
              " convrt: str pas connue \"ZZ \"\n");
    EXPECT_EQ(read_file(transform_file), " 0\n");
}

TEST_F(Axes, AnglesTurnAboutXThenYThenZ) {
    const double degree = std::acos(-1.0) / 180;
    const Matrix expected = geo_rotation(geo_identity(), {10 * degree, -20 * degree, 130 * degree});
    // A blank name selects the angles, which are given in degrees.
    defmat(" ", {10, -20, 130}, transform_file);
    for (const Vec3 axis : idmat()) {
        EXPECT_THAT(apltrn(litran(), axis), IsNear(geo_xform_point(axis, expected)));
        EXPECT_THAT(aplinv(litran(), apltrn(litran(), axis)), IsNear(axis));
    }
}

TEST_F(Axes, ABoxInTheCalculationFrameHoldsAllItsCorners) {
    const Box box{{-1, 4}, {2, 9}, {-3, 20}};
    EXPECT_EQ(encrep(box, FRAME_CAD), box) << "without a calculation frame";

    // With 0.5 this makes the cosine and sine of 30 degrees, so the axes below have unit length.
    const double c = std::sqrt(0.75);
    for (const Matrix& frame :
         {frame_of({c, 0.5, 0}, {-0.5, c, 0}, {7, 8, 9}), frame_of({1, 0, 0}, {0, c, 0.5}),
          frame_of({c, 0, -0.5}, {0, 1, 0}), frame_of({1, 0, 0}, {0, -1, 0})}) {
        write_tool_frame(scratch.zone("outil1.mul"), frame);
        ASSERT_EQ(rep_define_file(FRAME_CALCUL, scratch.zone("outil1.mul")), WF_OK);
        // The box enters the calculation frame through the inverse matrix, whereas trprei brings a
        // point out through the frame itself.
        const Box expected = geo_xform_box(box, geo_inverse(frame));
        EXPECT_THAT(encrep(box, FRAME_CAD).min(), IsNear(expected.min()));
        EXPECT_THAT(encrep(box, FRAME_CAD).max(), IsNear(expected.max()));
        EXPECT_THAT(trprei({1, 2, 3}, FRAME_CAD), IsNear(geo_xform_point({1, 2, 3}, frame)));
    }
}

TEST_F(Axes, ThePairsOfAFrameFileAreScaledOnlyWhenComplete) {
    const ViewPairs before{{-1, -2}, {-3, -4}};
    EXPECT_THAT(multvu(3, 2, before), FieldsAre(before.first, before.second));
    // Nine line ends put the first pair on the tenth line. On its own it replaces the first
    // default but stays unscaled; only both pairs together are doubled.
    write_file(scratch.zone("outil3.mul"), std::string(9, '\n') + "1 2\n");
    EXPECT_THAT(multvu(3, 2, before), FieldsAre(Vec2(1, 2), before.second));
    write_file(scratch.zone("outil3.mul"), std::string(9, '\n') + "1 2\n3 4\n");
    EXPECT_THAT(multvu(3, 2, before), FieldsAre(Vec2(2, 4), Vec2(6, 8)));
}

}  // namespace
}  // namespace fravel::support
