/*
 * Checks the protocol by which programs announce their start, their normal end and their fatal
 * errors. A start writes the marker erreur.tmp, a normal end removes it, and a marker left behind
 * makes the next program refuse to run. Bodies that end the process run in forked children, which
 * share the scratch directory with the test but not its memory. The files that remain and the
 * output and exit codes of the children are then compared.
 */
#include <functional>
#include <vector>

#include <gmock/gmock.h>

#include "platform/io/stop.hpp"
#include "support/run/require.hpp"
#include "support/run/trterror.hpp"
#include "support/text/fichfuns.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/patterns.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::support {
namespace {

using namespace kit;
using namespace testing;

const std::string stopped = "Stop - Program terminated.\n";
// The marker's own line follows, leading blank included; an empty marker is shown as <unknown>.
const std::string refusal = "  A previous error has been detected. Previous program was:\n  - ";

void start(std::string_view id) {
    // The id has to be set first, because iniprg writes it into the marker.
    set_program_id(id);
    iniprg();
}

class RunProtocol : public Test {
protected:
    // Declared first because the two paths below are built from it during construction.
    Scratch scratch;
    const std::string marker = scratch.tmp("erreur.tmp");
    const std::string report = scratch.tmp("frverror.prg");
};

TEST_F(RunProtocol, TheMarkerNamesTheProgramUntilItsNormalEnd) {
    (void)scratch.run_forked([] {
        set_program_id("short");
        // The name is cut to the length of the current program id: five characters of "short"
        // leave "a lon".
        nomprg(OldMarker::refuse, "a longer name");
    });
    EXPECT_EQ(read_file(marker), " a lon\n");
    kit::remove(marker);

    write_file(scratch.tmp("journal"), "old");
    start("first 1.0  ");
    EXPECT_EQ(read_file(marker), " first 1.0\n");
    EXPECT_FALSE(exists(scratch.tmp("journal")));

    // A second start in the same process neither refuses nor renames the marker, which still names
    // the first program.
    start("a module");
    EXPECT_EQ(read_file(marker), " first 1.0\n");

    finprg();
    EXPECT_FALSE(exists(marker));
}

TEST_F(RunProtocol, AFatalErrorIsReportedAndBarsTheNextProgram) {
    write_file(report, "earlier\n");
    const Outcome failed = scratch.run_forked([] {
        start("first");
        ecrerr("a remark  ");
        set_program_id("its module");
        trterr(12, "no tool  ");
    });

    const std::vector<std::string> lines = lines_of(read_file(report));
    ASSERT_THAT(lines, ElementsAre("earlier", " a remark",
                                   kit::MatchesRegex("[ 0-9]{2}/[ 0-9]{2}/[0-9]{4} - ..:..:.."),
                                   " Error number   12 : no tool", " in program : its module"));
    EXPECT_THAT(lines_of(failed.out),
                ElementsAre(lines[1], "  *** The following error(s) occurred ***", lines[2],
                            lines[3], lines[4], "Stop - Program terminated."));
    // The exit code is 0 even after a fatal error, so the marker is what tells the next program.
    // It holds the id of the start, while the report names the id set last.
    EXPECT_EQ(failed.exit_code, 0);

    const Outcome refused = scratch.run_forked([] {
        start("second");
        finprg();
    });
    EXPECT_EQ(refused.out, refusal + " first\n" + stopped);
    EXPECT_EQ(refused.exit_code, 0);
    EXPECT_EQ(read_file(marker), " first\n");
}

TEST_F(RunProtocol, AnEmptyMarkerBarsTheStartUnlessItIsReplaced) {
    write_file(marker, "");
    EXPECT_EQ(scratch.run_forked([] { start("next"); }).out, refusal + "<unknown>\n" + stopped);

    nomprg(OldMarker::replace, "forced");
    EXPECT_EQ(read_file(marker), " forced\n");
}

TEST_F(RunProtocol, AFatalErrorBeforeTheStartLeavesAMarkerEvenWithoutAReport) {
    // A file below the report's path makes that path a directory, so the report cannot be opened.
    write_file(report + "/in the way", "");
    const Outcome outcome = scratch.run_forked([] {
        set_program_id("early");
        trterr(1, "too soon");
    });
    EXPECT_THAT(outcome.out, EndsWith("  Error opening frverror.prg.  1 3\n" + stopped));
    EXPECT_EQ(read_file(marker), " early\n");
}

TEST_F(RunProtocol, AMarkerThatCannotBeCreatedIsNoSuccess) {
    write_file(marker + "/in the way", "");
    for (const auto& body :
         std::vector<std::function<void()>>{[] { nomprg(OldMarker::replace, "id"); },
                                            [] {
                                                set_program_id("id");
                                                trterr(1, "too soon");
                                            }}) {
        const Outcome outcome = scratch.run_forked(body);
        // The line is a blank followed by the id filled up to 80 columns, 3 + 78 = 81 characters.
        EXPECT_THAT(outcome.out,
                    HasSubstr(" id" + std::string(78, ' ') + "\n Cannot open erreur.tmp\n"));
        EXPECT_THAT(outcome.err, HasSubstr("erreur.tmp': cannot be created"));
        EXPECT_EQ(outcome.exit_code, 2);
    }
}

TEST_F(RunProtocol, LostOutputKeepsTheMarker) {
    const Outcome outcome = scratch.run_forked(
        [] {
            start("writer");
            // 5000 characters cannot fit under the limit of 1000 bytes, so finprg must not count
            // this as a normal end.
            opensq("$TMP/result", WriteMode::create)->write_line(std::string(5000, 'x'));
            finprg();
        },
        {.file_size_limit = 1000});
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_TRUE(exists(marker));
}

TEST_F(RunProtocol, OfProgramsStartedAtOnceExactlyOneRuns) {
    // A replay of the test passes through every earlier round.
    const int rounds = copies_are_replays() ? 10 : 40;
    ASSERT_FALSE(exific("$TMP/erreur.tmp"));
    for (int round = 0; round < rounds; ++round) {
        const TogetherOutcome racers = scratch.run_together(
            [](const Together&) {
                start("racer");
                // Sets the winner apart: it leaves with code 1, whereas a refused program leaves
                // with 0. It also skips finprg, so the marker stays and has to be removed before
                // the next round.
                throw platform::Stop{1};
            },
            {.bodies = 4});
        std::vector<int> exit_codes;
        for (const Outcome& racer : racers.bodies) exit_codes.push_back(racer.exit_code);
        ASSERT_THAT(exit_codes, UnorderedElementsAre(1, 0, 0, 0)) << round;
        kit::remove(marker);
    }
}

TEST_F(RunProtocol, ErrfatFillsInItsValuesAndLeavesTheFilesAlone) {
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] {
             errfat("calc", " % of % ", {-5, 120});
         },
         " Fatal error in calc : \n  -5 of 120 \n"},
        {[] { errfa1(" ", "size %, 5%", 1234567890); }, " size *********, 5%\n"},
        {[] {
             vertab("sort", "X", 10, 10);
             vertab("sort", "X", 10, 12);
         },
         " Fatal error in sort : \n Table X overflow, index=12 > max=10\n"},
    };
    for (const auto& [fail, lines] : cases) {
        const Outcome outcome = scratch.run_forked(fail);
        EXPECT_EQ(outcome.out, lines + " Program terminated.\n" + stopped);
        EXPECT_EQ(outcome.exit_code, 0);
    }
    EXPECT_FALSE(exists(marker) || exists(report));
}

TEST_F(RunProtocol, AFailedCodeOfAWorkFileIsAnInputOutputError) {
    const Outcome outcome = scratch.run_forked([] {
        require_ok(WF_OK, "sound.res", "write");
        require_ok(Result<int>(WF_WRITEERR), "full.res", "write");
    });
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_THAT(outcome.err, AllOf(HasSubstr("full.res"), HasSubstr("cannot write (error -26)")));
}

}  // namespace
}  // namespace fravel::support
