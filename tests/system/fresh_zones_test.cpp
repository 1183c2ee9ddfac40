#include <gmock/gmock.h>

#include "tests/kit/files.hpp"
#include "tests/system/workshop.hpp"

namespace fravel::system_tests {
namespace {

using testing::UnorderedElementsAre;

TEST_F(Workshop, TwoFreshZonesGiveTheSameFiles) {
    run_all_before();
    const Files first = files();

    // Were a byte of a result left unset, it would now differ.
    kit::set_variable("MALLOC_PERTURB_", "165");
    enter_zone(scratch.root("another zone"));
    run_all_before();

    // zone.inf holds the name of the surface file.
    EXPECT_THAT(differences(first, files()),
                UnorderedElementsAre("zone/workzone.num", "zone/zone.inf"));
}

}  // namespace
}  // namespace fravel::system_tests
