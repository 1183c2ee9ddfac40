/*
 * Installs the build under a scratch path that holds a space, runs the whole chain of programs
 * from there, then installs again over it. The second install must leave the results untouched and
 * the numbering of zones going on from where it stood. A further test runs the chain in two zones
 * and compares the results byte by byte.
 */
#include <gmock/gmock.h>

#include "tests/kit/files.hpp"
#include "tests/system/build_tools.hpp"
#include "tests/system/workshop.hpp"

namespace fravel::system_tests {
namespace {

using testing::UnorderedElementsAre;

class Installation : public Workshop {
protected:
    void install() const {
        const kit::Outcome outcome = scratch.run(
            CMAKE,
            {.arguments = {"--install", BUILD_ROOT, "--prefix", name_for_build_tools(home)}});
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        // Reached only when the install succeeded; path_of reads this variable to find the
        // programs.
        kit::set_variable("FRVHOME", home);
    }

    const std::string home = scratch.root("my programs/fravel");
};

TEST_F(Installation, WorksAsItIsAndKeepsItsCounterWhenRenewed) {
    install();
    EXPECT_FALSE(kit::exists(path_of("standin")) || kit::exists(path_of("standin.exe")));
    enter_zone(scratch.root("my moulds/first"));
    run_all_before();
    const std::string first_tmp = tmp();
    EXPECT_THAT(first_tmp, testing::StartsWith(kit::inside(home, "tmp/")));
    const kit::Outcome journal =
        scratch.run(path_of("zonetool"), {.arguments = {"dump", "$FRVZONE/outil1.inf"}});
    EXPECT_THAT(journal.out, testing::HasSubstr("27 mm *** Collision-free tool-length."));

    const Files results = files();
    install();
    EXPECT_THAT(differences(files(), results), testing::IsEmpty());
    enter_zone(scratch.root("my moulds/second"));
    // enter_zone has dropped the cached name, so tmp() asks zonetool again; a counter restarted by
    // the second install would give no greater name.
    EXPECT_GT(tmp(), first_tmp);
}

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
