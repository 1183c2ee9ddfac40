// The libraries keep some state for the life of a process (the configuration, the frames, the run
// marker's flag), so every test gets a process of its own, also without ctest.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/kit/scratch.hpp"

namespace {

std::string filter_for(const testing::TestInfo& test) {
    return std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
}

/// A test that runs longer is taken for one that hangs. The longest, which start a program hundreds
/// of times, take eight minutes under an emulator on a busy machine; each wait of the kit has a
/// limit of its own, of a few minutes at most, so that a hang there fails sooner.
constexpr int longest_test_seconds = 1200;

class ProcessPerTest : public testing::EmptyTestEventListener {
public:
    explicit ProcessPerTest(std::string executable) : executable_(std::move(executable)) {}

    void OnTestProgramStart(const testing::UnitTest& all) override {
        // The tests of this shard are chosen: each runs alone, whatever its shard, and so does the
        // replay of one.
        for (const char* const sharding : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"}) {
            fravel::kit::set_variable(sharding, std::nullopt);
        }
        if (all.test_to_run_count() <= 1) return;
        int failed = 0;
        for (int i = 0; i < all.total_test_suite_count(); ++i) {
            const testing::TestSuite& suite = *all.GetTestSuite(i);
            for (int j = 0; j < suite.total_test_count(); ++j) {
                if (suite.GetTestInfo(j)->should_run() && !passes(*suite.GetTestInfo(j))) ++failed;
            }
        }
        std::printf("%d passed, %d failed\n", all.test_to_run_count() - failed, failed);
        std::exit(failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE);
    }

private:
    [[nodiscard]] bool passes(const testing::TestInfo& test) const {
        const std::vector<std::string> words = {executable_, filter_for(test)};
        std::string why;
        try {
            const int exit_code = fravel::kit::run_alone(words, longest_test_seconds);
            if (exit_code == 0) return true;
            why = "ended with " + std::to_string(exit_code);
        } catch (const std::exception& failure) {
            why = failure.what();
        }
        // A test whose process could not start, ran past its time or ended badly after its report
        // says nothing of it.
        std::printf("%s.%s: its process %s\n", test.test_suite_name(), test.name(), why.c_str());
        return false;
    }

    std::string executable_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    std::string executable = argv[0];
    fravel::kit::set_replay_command([executable] {
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        return std::vector<std::string>{executable, filter_for(test)};
    });
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessPerTest(argv[0]));
    return RUN_ALL_TESTS();
}
