// The mould at the zone's scale: a factor that takes it to where a list ends stops surfprep.
#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>

#include "foundation/workzone/zone.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/model_files.hpp"
#include "tests/system/workshop.hpp"

namespace fravel::system_tests {
namespace {

/// The largest coordinate of the model in x, whatever its sign.
double reach_in_x(const std::string& model_file) {
    double reach = 0;
    for (const kit::ModelPoint& point : kit::points_of(kit::read_surface_model(model_file))) {
        reach = std::max(reach, std::abs(double{point.point.x}));
    }
    return reach;
}

TEST_F(Workshop, AScaleThatTakesThePartToTheSeparatorsStopsSurfprep) {
    run_all_before("surfprep");
    const Files converted = files();
    prepare("surfprep");
    run("surfprep");
    run("facetmk");
    const double reach = reach_in_x(tmp() + "/frvsurf.new");
    ASSERT_GT(reach * 558, 90000);
    ASSERT_LT(reach * 500, 90000);

    for (const float factor : {1000.0F, 558.0F}) {
        restore(converted);
        ASSERT_TRUE(foundation::zone_put_ec(foundation::append_record, factor));
        prepare("surfprep");
        const kit::Outcome outcome = scratch.run(path_of("surfprep"));
        EXPECT_EQ(outcome.exit_code, 0) << factor;
        EXPECT_THAT(outcome.out, testing::HasSubstr(" mm: a part, scale included, must lie between "
                                                    "-90000 and 90000 mm in x, y and z"))
            << factor;
        EXPECT_TRUE(kit::exists(tmp() + "/erreur.tmp")) << factor;
        EXPECT_FALSE(kit::exists(tmp() + "/unite.res")) << factor;
    }

    // Whole: the model reaches as far as at the factor 1, times the factor.
    restore(converted);
    ASSERT_TRUE(foundation::zone_put_ec(foundation::append_record, 500));
    prepare("surfprep");
    run("surfprep");
    run("facetmk");
    EXPECT_NEAR(reach_in_x(tmp() + "/frvsurf.new"), 500 * reach, 500 * 0.01);
}

}  // namespace
}  // namespace fravel::system_tests
