#pragma once

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "programs/zonetool/invocation.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::zonetool {

/// The exit code -1, as the system reports it.
inline constexpr int failed = 255;

/// A command line and all that it gives.
struct Case {
    Words arguments;
    int exit_code = 0;
    std::string out;
    std::string err;
};

/// Runs the real program in a scratch work zone.
class Utility : public testing::Test {
protected:
    kit::Outcome run(Words arguments) const {
        return scratch.run("zonetool", {.arguments = std::move(arguments)});
    }

    void expect(const std::vector<Case>& cases) const {
        for (const Case& expected : cases) {
            SCOPED_TRACE(joined(expected.arguments));
            const kit::Outcome outcome = run(expected.arguments);
            EXPECT_EQ(outcome.exit_code, expected.exit_code);
            EXPECT_EQ(outcome.out, expected.out);
            EXPECT_EQ(outcome.err, expected.err);
        }
    }

    const kit::Scratch scratch{"my zone"};
    const std::string self = kit::program_path("zonetool");
};

}  // namespace fravel::zonetool
