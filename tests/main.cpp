// The libraries keep some state for the life of a process (the configuration, the frames, the run
// marker's flag), so every test gets a process of its own, also without ctest.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class ProcessPerTest : public testing::EmptyTestEventListener {
public:
    explicit ProcessPerTest(std::string executable) : executable_(std::move(executable)) {}

    void OnTestProgramStart(const testing::UnitTest& all) override {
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
        const std::string command =
            "'" + executable_ + "' --gtest_filter=" + test.test_suite_name() + "." + test.name();
        return std::system(command.c_str()) == 0;
    }

    std::string executable_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessPerTest(argv[0]));
    return RUN_ALL_TESTS();
}
