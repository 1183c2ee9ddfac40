// A result written under a name in another case than the file that the zone holds.
#include <gmock/gmock.h>

#include "platform/io/text.hpp"
#include "tests/kit/files.hpp"
#include "tests/system/workshop.hpp"

namespace fravel::system_tests {
namespace {

TEST_F(Workshop, AConversionInAnotherCaseIsTheSurfaceFileThatIsReadNext) {
    run_all_before("facetmk");
    const Files first = files();

    enter_zone(scratch.root("another zone"));
    kit::write_file(zone + "/surface.dat", "an earlier conversion\n");
    prepare("cadconv");
    const kit::Outcome converted =
        scratch.run(path_of("cadconv"), {.input = "1\n2\nmould.spa\nSURFACE.DAT\n"});
    ASSERT_TRUE(has_succeeded(converted)) << converted.out << converted.err;
    prepare("surfprep");
    ASSERT_NO_THROW(run("surfprep"));
    Files second = files();

    // One surface file, whichever its case, and surfprep read the new conversion from it.
    std::vector<std::string> surface_files;
    for (const auto& [name, bytes] : second) {
        if (platform::equal_ignoring_case(name, "zone/surface.dat")) surface_files.push_back(name);
    }
    ASSERT_EQ(surface_files.size(), 1) << testing::PrintToString(surface_files);
    second["zone/surface.dat"] = second.extract(surface_files.front()).mapped();
    EXPECT_THAT(differences(first, second),
                testing::UnorderedElementsAre("zone/workzone.num", "zone/zone.inf"));
}

}  // namespace
}  // namespace fravel::system_tests
