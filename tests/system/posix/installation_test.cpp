// The installation is made by the build's own CMake, a program of the build host. Under Wine a
// Windows test starts such a program on its own and cannot wait for its end: only a POSIX host
// runs this.
#include <gmock/gmock.h>

#include "tests/kit/files.hpp"
#include "tests/system/workshop.hpp"

namespace fravel::system_tests {
namespace {

class Installation : public Workshop {
protected:
    void install() const {
        const kit::Outcome outcome =
            scratch.run(CMAKE, {.arguments = {"--install", BUILD_ROOT, "--prefix", home}});
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        kit::set_variable("FRVHOME", home);
    }

    const std::string home = scratch.root("my programs/fravel");
};

TEST_F(Installation, WorksAsItIsAndKeepsItsCounterWhenRenewed) {
    install();
    EXPECT_FALSE(kit::exists(path_of("standin")));
    enter_zone(scratch.root("my moulds/first"));
    run_all_before();
    const std::string first_tmp = tmp();
    EXPECT_THAT(first_tmp, testing::StartsWith(home + "/tmp/"));
    const kit::Outcome journal =
        scratch.run(path_of("zonetool"), {.arguments = {"dump", "$FRVZONE/outil1.inf"}});
    EXPECT_THAT(journal.out, testing::HasSubstr("27 mm *** Collision-free tool-length."));

    const Files results = files();
    install();
    EXPECT_THAT(differences(files(), results), testing::IsEmpty());
    enter_zone(scratch.root("my moulds/second"));
    EXPECT_GT(tmp(), first_tmp);
}

}  // namespace
}  // namespace fravel::system_tests
