// What every translator must refuse.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "programs/cadconv/run.hpp"
#include "tests/kit/files.hpp"
#include "tests/programs/cadconv/conversion.hpp"

namespace fravel::cadconv {
namespace {

using kit::Outcome;
using testing::HasSubstr;

// One sound conversion: the flag that selects the translator, a file of the data folder and the
// console answers that carry it through. The tests below cut, damage or redirect it.
struct Translation {
    std::string flag;
    std::string input;
    std::string answers;           ///< They name the files "in" and "out".
    std::vector<int> whole_after;  ///< The lines that end a record, or belong to none.
};

// Appends to `others` and keeps what it holds: from_to(36, 50, {1, 13, 27, 34}) gives 1, 13, 27,
// 34 and then 36 to 50. With `first` above `last`, `others` comes back as it was.
std::vector<int> from_to(int first, int last, std::vector<int> others = {}) {
    for (int line = first; line <= last; ++line) others.push_back(line);
    return others;
}

const Translation spac{"spc", "saddle.spa", "1\n1\nin\nout\n", {1, 10, 14}};
const Translation unisurf{"uni", "saddle.uni", "1\n1\nin\nout\n", {1, 7, 11, 15, 18, 21}};
const Translation missler_spac{"miss", "saddle_patches.spa", "in\nout\n", {21}};
const Translation eureka{"eka", "cylinder.rd", "in\nout\nS\n", from_to(36, 50, {1, 13, 27, 34})};
const Translation eureka_curves{"eka", "cylinder.rd", "in\nout\nC\n", from_to(1, 36, {44})};
const Translation fiat{"fia", "cylinder.neu", "in\nout\n0\n1\n1\n1\n1\n1\n", {1, 8, 12, 24, 31}};
const Translation intergraph{"iga", "cylinder.lst", "in\nS\nout\n", from_to(95, 122, {1})};
const Translation missler_iges{"mi2", "repeats.frv", "in\nout\n",
                               from_to(1, 7, {19, 24, 29, 41, 45, 49, 50, 51, 52, 53, 54})};
const Translation stl{"stl", "tetrahedron.stl", "in\nout\n0\n", {8, 15, 22, 29}};

/// Runs in a copy of this process, which starts much faster than the program.
class ManyRuns : public Conversion {
    // `Conversion::run` calls this virtual step, so the flag file, the answers and the clean-up
    // are the same as for the real program.
    Outcome start(const kit::RunOptions& options) const override {
        return scratch.run_forked(cadconv::run, options);
    }
};

// GoogleTest finds this overload by the namespace of the type, and names the input in a failure
// instead of dumping the bytes of the struct.
void PrintTo(const Translation& translation, std::ostream* out) {
    *out << translation.input;
}

class EveryTranslator : public ManyRuns, public testing::WithParamInterface<Translation> {
protected:
    void SetUp() override { kit::write_file("in", data_file(GetParam().input)); }

    Outcome run_with(std::string_view answers, const kit::RunOptions& options = {}) const {
        return run(GetParam().flag, answers, options);
    }
};

TEST_P(EveryTranslator, AFileCutOffInsideARecordIsAnError) {
    const Translation& translation = GetParam();
    // Read once before the loop, because `convert` overwrites "in" with each shortened text.
    const std::vector<std::string> lines = kit::lines_of(kit::read_file("in"));
    std::string text;
    // Stops one line short of the whole file, so only real cuts are tried.
    for (int count = 1; count < std::ssize(lines); ++count) {
        text += lines[count - 1] + "\n";
        const Outcome outcome = convert(translation.flag, text, translation.answers);
        // A translator may tell of the failure by exit code 2 or by a message on its output;
        // either counts.
        const bool failed =
            outcome.exit_code == 2 || outcome.out.find("Fatal error in ") != std::string::npos;
        EXPECT_EQ(failed, std::ranges::count(translation.whole_after, count) == 0) << count;
        EXPECT_GE(outcome.exit_code, 0);
    }
}

TEST_P(EveryTranslator, TheEndOfTheConsoleInputIsAnErrorAtEveryQuestion) {
    std::string answers;
    // Each run gets the answers collected so far and meets the end of input at the next question.
    // For "in\nout\n" the runs get nothing and then "in\n"; the full set is never given.
    for (const std::string& answer : kit::lines_of(GetParam().answers)) {
        const Outcome outcome = run_with(answers);
        EXPECT_EQ(outcome.exit_code, 2) << answers;
        EXPECT_THAT(outcome.err, HasSubstr("expected an answer"));
        answers += answer + "\n";
    }
}

TEST_P(EveryTranslator, AnOutputThatCannotBeHadIsAnErrorAndHarmsNoInput) {
    // The first two are other spellings of the input's own name, which a plain comparison with
    // "in" would miss; the third lies in a folder that does not exist. The input is compared
    // afterwards, since opening it for output would already have emptied it.
    for (const std::string_view output : {"./in\n", "$FRVZONE/in\n", "no/such/folder\n"}) {
        EXPECT_EQ(run_with(replaced(GetParam().answers, "out\n", output)).exit_code, 2) << output;
        EXPECT_EQ(kit::read_file("in"), data_file(GetParam().input));
    }
}

TEST_P(EveryTranslator, AFullDiskIsAnError) {
    ASSERT_EQ(run_with(GetParam().answers).exit_code, 0);
    const std::int64_t size = std::ssize(kit::read_file("out"));
    // The first run measures the whole output. A limit one byte below it makes only the end of the
    // output fail, so an error that shows up as late as the last write must still be reported.
    const Outcome outcome = run_with(GetParam().answers, {.file_size_limit = size - 1});
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_THAT(outcome.err, HasSubstr("write"));
}

TEST_P(EveryTranslator, LongNamesWithBlanksAreUsedWhole) {
    // The stem is 9 + 210 = 219 characters long and has a blank in its folder. Were the output
    // name cut short or split at the blank, the file looked for at the end would not exist.
    const std::string stem = "my parts/" + std::string(210, 'x');
    kit::write_file(stem + ".in", data_file(GetParam().input));
    const std::string answers = replaced(GetParam().answers, "in\n", stem + ".in\n");
    EXPECT_EQ(run_with(replaced(answers, "out\n", "$FRVZONE/" + stem + ".out\n")).exit_code, 0);
    EXPECT_TRUE(kit::exists(stem + ".out"));
}

// Two translations share the flag "eka", so the index keeps the test names apart: "eka_3" and
// "eka_4".
INSTANTIATE_TEST_SUITE_P(, EveryTranslator,
                         testing::Values(spac, unisurf, missler_spac, eureka, eureka_curves, fiat,
                                         intergraph, missler_iges, stl),
                         [](const auto& test) {
                             return test.param.flag + "_" + std::to_string(test.index);
                         });

using DamagedFile = ManyRuns;

TEST_F(DamagedFile, IsRefusedWithWhatWasExpected) {
    struct Case {
        const Translation& translation;
        std::string sound;
        std::string damaged;
        std::string expected;
    };
    // Each `sound` must occur in the data file, and its first occurrence is what gets replaced.
    // The count 2000000000 still fits a 32-bit int, so it has to be refused for the size of the
    // file and not for overflow. The last three cases replace the whole STL file: "solid" and 75
    // blanks make the 80 bytes of a binary STL header, which begins just like an ASCII file.
    const std::vector<Case> cases{
        {spac, "S,POLES= 2 3", "S,POLES 2 3", "\"=\""},
        {spac, "S,POLES= 2 3", "S,POLES= 2 0", "a count of 1 or more"},
        {spac, "S,POLES= 2 3", "S,POLES= 2 2000000000", "a count that the file can hold"},
        {spac, " 10 0 0", " 10,,0", "a point"},
        {spac, " 10 0 0", " 10 0 1E6", "below one million"},
        {unisurf, "(10.,0.,0.),", "(10.,0.,0", "a point"},
        {unisurf, "(1.,-0.5)", "(1.)", "a point (u,v)"},
        {unisurf, ":C/3,", ":C/x,", "a count"},
        {unisurf, ":C/3,", ":C/-3,", "a count"},
        {missler_spac, "= 4 4", "= 2 4", "4 by 4"},
        {eureka, "2 3 0 2", "2 3 0 3", "more poles than the degree"},
        {eureka, "2 3 0 2", "2 x 0 2", "word 2"},
        {eureka, "10 0 0 1", "10 0 0 0", "a weight"},
        {eureka, "-1\n5\n", "-5\n5\n", "a count"},
        {eureka, "-1\n5\n", "-1\n2000000000\n", "a count that the file can hold"},
        {eureka, "0 0.5 0 1", "0 0.5 x", "the ranges"},
        {fiat, "BEZCRV/3,3", "BEZCRV/3", "the layer"},
        {fiat, "NSPLIN/2,3", "NSPLIN/2000000000,3", "a count that the file can hold"},
        {fiat, "1 0.70710678 1 1", "1 x 1 1", "four reals"},
        {intergraph, "u_num_poles 3", "u_num_poles -3", "a count"},
        {missler_iges, "0.3 0.1\n", "0.3\n", "a point u v"},
        {missler_iges, "4 1 2 0.0 * %", "x * %", "the point count"},
        {stl, "vertex 0 20 0", "vertex 0 20", "three numbers"},
        {stl, "vertex 0 20 0", "vertex 0,5 20,5 0,5", "three numbers"},
        {stl, "normal 0 0 -1", "normal nan nan nan", "three numbers"},
        {stl, "    endloop", "vertex 1 1 1\nendloop", "endloop"},
        {stl, "facet normal 0 0 -1\n", "", "facet normal"},
        {stl, "endsolid tetrahedron\n", "  fa", "endsolid"},
        {stl, data_file(stl.input), "solid" + std::string(75, ' ') + kit::bytes_of(1, 0, 0, 1.0F),
         "ASCII STL"},
        {stl, data_file(stl.input), data_file(spac.input), "ASCII STL"},
        {stl, data_file(stl.input), "", "solid"},
    };
    for (const Case& c : cases) {
        const std::string text = replaced(data_file(c.translation.input), c.sound, c.damaged);
        const Outcome outcome = convert(c.translation.flag, text, c.translation.answers);
        EXPECT_EQ(outcome.exit_code, 2) << c.damaged;
        // The exit code alone could come from some other failure; the message shows that the
        // damage itself was noticed.
        EXPECT_THAT(outcome.err, HasSubstr(c.expected)) << c.damaged;
    }
}

}  // namespace
}  // namespace fravel::cadconv
