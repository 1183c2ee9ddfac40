// A wait of the kit that runs past its time fails the test, names what it waited for, and ends
// every process that it started, also those that they started in turn.
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <gmock/gmock.h>

#include "platform/os/launch.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::system_tests {
namespace {

using testing::HasSubstr;

constexpr int time_limit = 3;

/// The message of what the call throws, or nothing.
template <class Call>
std::string failure_of(const Call& call) {
    try {
        call();
    } catch (const std::runtime_error& failure) {
        return failure.what();
    }
    return "";
}

/// The process id that a sleeper has written into its file, once it has.
platform::ProcessId sleeper_in(const std::string& file) {
    for (int tries = 0; tries < 3000 && !kit::exists(file); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::stoi(kit::read_file(file));
}

class Deadlines : public testing::Test {
protected:
    kit::Scratch scratch;
    const std::string sleeper = kit::kit_program_path("fravel_sleeper.exe");
    const std::string pid_file = scratch.root("sleeper.id");
};

TEST_F(Deadlines, AProgramPastItsTimeIsEndedWithWhatItStarted) {
    // The shell waits for the sleeper that it has started.
    const kit::RunOptions options{.arguments = {"/d", "/c", sleeper, pid_file},
                                  .time_limit = time_limit};
    EXPECT_THAT(failure_of([&] { (void)scratch.run("C:\\windows\\system32\\cmd.exe", options); }),
                HasSubstr("cmd.exe has not ended within 3 s"));
    EXPECT_NE(platform::process_state(sleeper_in(pid_file)), platform::ProcessState::running);
}

TEST_F(Deadlines, ADebuggeePastItsTimeIsEnded) {
    const kit::RunOptions options{
        .arguments = {pid_file}, .file_size_limit = 1000, .time_limit = time_limit};
    EXPECT_THAT(failure_of([&] { (void)scratch.run(sleeper, options); }),
                HasSubstr("fravel_sleeper.exe has not ended within 3 s under the debugger"));
    EXPECT_NE(platform::process_state(sleeper_in(pid_file)), platform::ProcessState::running);
}

TEST_F(Deadlines, AReplayPastItsTimeIsEnded) {
    const auto hang = [] { std::this_thread::sleep_for(std::chrono::minutes(1)); };
    EXPECT_THAT(failure_of([&] { (void)scratch.run_forked(hang, {.time_limit = time_limit}); }),
                HasSubstr("system_tests.exe has not ended within 3 s"));
}

TEST_F(Deadlines, BodiesPastTheirTimeAreNamedAndEnded) {
    const auto body = [&](const kit::Together& together) {
        if (together.index() == 1) std::this_thread::sleep_for(std::chrono::minutes(1));
    };
    EXPECT_THAT(failure_of([&] {
                    (void)scratch.run_together(body, {.bodies = 2, .time_limit = time_limit});
                }),
                HasSubstr("bodies 1 had not ended within 3 s"));
}

}  // namespace
}  // namespace fravel::system_tests
