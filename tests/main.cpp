// The libraries keep some state for the life of a process (the configuration, the frames, the run
// marker's flag), so every test gets a process of its own, also without ctest.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/clock.hpp"
#include "platform/os/launch.hpp"
#include "tests/kit/scratch.hpp"

namespace {

std::string filter_for(const testing::TestInfo& test) {
    return std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
}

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
        // Under Wine a process sometimes fails to start while many others do; the test has not
        // run then, and is started again after a pause that grows.
        constexpr int most_starts = 6;
        std::optional<fravel::platform::ProcessId> process;
        for (int start = 1; !process && start <= most_starts; ++start) {
            if (start > 1) fravel::platform::sleep_milliseconds(250 * (start - 1));
            process = fravel::platform::start_process(words, {});
        }
        const std::optional<int> exit_code =
            process ? fravel::platform::wait_for_process(*process) : std::nullopt;
        if (exit_code == 0) return true;
        // A test whose process could not start, or ended badly after its report, says nothing.
        const std::string why = !process    ? "could not be started"
                                : exit_code ? "ended with " + std::to_string(*exit_code)
                                            : "could not be waited for";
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
