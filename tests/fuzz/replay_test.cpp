// The fuzzer's seeds, and an input for each fault that it has found.
#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "fuzz/targets/target.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::fuzz {
namespace {

class Inputs : public testing::TestWithParam<Target> {};

TEST_P(Inputs, EndWithoutAFault) {
    const kit::Scratch scratch;
    const std::string folder = kit::source_path("fuzz/inputs/").append(GetParam().name);
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(file.path());
        const auto replay = [&] {
#ifdef SIGXFSZ
            // Runaway output must not pass for a full disk.
            std::signal(SIGXFSZ, SIG_DFL);
#endif
            run_input(GetParam(), unpack(kit::read_file(file.path().string())), scratch.zone());
        };
        kit::Outcome outcome;
        EXPECT_NO_THROW(outcome = scratch.run_forked(
                            replay, {.file_size_limit = largest_file, .time_limit = 60}));
        EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Replay, Inputs,
                         testing::ValuesIn(all_targets().begin(), all_targets().end()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace fravel::fuzz
