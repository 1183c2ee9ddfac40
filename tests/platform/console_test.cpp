/*
 * Writes, clears and ends a line in a forked process, then compares the captured output byte for
 * byte, so a clear that wrote anything would show.
 */
#include "platform/os/console.hpp"

#include <gtest/gtest.h>

#include "tests/kit/scratch.hpp"

namespace fravel::platform {
namespace {

TEST(Console, TakesControlSequencesAsTheyStandAndIsNotClearedWhenItIsAFile) {
    const kit::Scratch scratch;
    const kit::Outcome outcome = scratch.run_forked([] {
        console_write("\x1b[2Atext \xc3\xa9");
        console_clear();
        console_line("");
    });
    EXPECT_EQ(outcome.out, "\x1b[2Atext \xc3\xa9\n");
}

}  // namespace
}  // namespace fravel::platform
