/*
 * Checks the message switches and the progress bar from outside, by running them in forked
 * processes and comparing what reached each stream.
 */
#include <gtest/gtest.h>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/diagnostics/gcompt.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::foundation {
namespace {

TEST(Diagnostics, TheSwitchesDecideWhereMessagesGo) {
    const struct {
        bool quiet;
        bool verbose;
        std::string_view out;
        std::string_view err;
    } cases[] = {
        {false, false, "", "warning\nfatal\n"},
        {true, false, "", "fatal\n"},
        {true, true, "trace\nwarning\nfatal\n", ""},
    };
    const kit::Scratch scratch;
    for (const auto& mode : cases) {
        // report_fatal ends its process, so each mode needs its own, and no switch setting reaches
        // the next.
        const kit::Outcome outcome = scratch.run_forked([&] {
            err_set_quiet(mode.quiet);
            err_set_verbose(mode.verbose);
            report_trace("trace");
            report_warning("warning");
            report_fatal("fatal");
        });
        EXPECT_EQ(outcome.exit_code, 255);
        EXPECT_EQ(outcome.out, mode.out);
        EXPECT_EQ(outcome.err, mode.err);
    }
}

TEST(Diagnostics, TheBarIsRedrawnOnlyWhenAStarIsDue) {
    const kit::Outcome outcome = kit::Scratch().run_forked([] {
        ProgressBar bar;
        // The full bar is 30 stars: 50 of 100 draws 15 and 100 draws 30. Steps 1 and 51 earn no
        // further star, and 200, past the total, adds nothing.
        for (const int done : {0, 1, 50, 51, 100, 200}) gcompt_progress(bar, 100, done);
        gcompt_clear();
    });
    EXPECT_EQ(outcome.out, "\r 10-20-30-40-50-60-70-80-90-100%\n\n\r " + std::string(15, '*') +
                               "\r\r " + std::string(30, '*') + "\r\n\n");
}

}  // namespace
}  // namespace fravel::foundation
