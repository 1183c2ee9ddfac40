// Standard output that cannot be written, on a POSIX host: the device that is always full.
#include "tests/programs/zonetool/utility.hpp"

namespace fravel::zonetool {
namespace {

using CommandLine = Utility;

TEST_F(CommandLine, LostOutputIsNoSuccess) {
    const kit::Outcome outcome =
        scratch.run("/bin/sh", {.arguments = {"-c", "\"$0\" echo text >/dev/full", self}});
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(outcome.err, "Input/output error in 'standard output': not completely written\n");
}

}  // namespace
}  // namespace fravel::zonetool
