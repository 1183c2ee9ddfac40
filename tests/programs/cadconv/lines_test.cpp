// Labelled lines, and the console helpers that no translator reaches.
#include <array>
#include <string>

#include <gmock/gmock.h>

#include "programs/cadconv/dialogue/ansi.hpp"
#include "programs/cadconv/dialogue/dialogue.hpp"
#include "programs/cadconv/dialogue/ixmisc.hpp"
#include "programs/cadconv/files/iosrfdat.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::cadconv {
namespace {

using platform::TextReader;
using surface::EntityType;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// A label waits for the next line written and is then used up, so the second line has none.
TEST(LabelledLines, ALabelServesOneLine) {
    const kit::Scratch scratch;
    LabelledFile file{create_output("out", {})};
    sdetiq(file, "poles  ");
    sdwsep(file, {4, 4, EntityType::NurbsEntity});
    sdwsep2(file, {4, 1000, EntityType::NurbsEntity, 0.5});
    // The text before the label takes 21 characters with its parenthesis, and the line ends at 50:
    // 29 of the 40 letters remain and the closing parenthesis is lost.
    sdetiq(file, std::string(40, 'n'));
    sdwi3(file, 4, 3, 123456);
    sdetiq(file, "dropped");
    // A new label replaces one still waiting, and a blank one writes no parentheses.
    sdetiq(file, " ");
    sdwr2(file, 0.5, -12.25);
    sdwd2(file, 0.1, -1e5);
    file.lines.close();

    EXPECT_THAT(kit::lines_of(kit::read_file("out")),
                ElementsAre("    4     4   9    0.00 * (poles)", "   4 1000   9      0.50 * ",
                            "     4     3 123456 (" + std::string(29, 'n'),
                            "  0.50000000000000E+00 -0.12250000000000E+02 ",
                            "  0.100000000000000006E+00 -0.100000000000000000E+06 "));
}

TEST(LabelledLines, ReadersPassOverComments) {
    const kit::Scratch scratch;
    kit::write_file("in", "# a\n4 2 9 0.5 * (x)\n# b\n#\n1 2\n3 (y)\n0.5 -1E1\n# end\n");
    TextReader file = TextReader::open("in").value();

    const surface::EntityHeader header = sdrsep(file).value();
    EXPECT_EQ(std::tuple(header.nu, header.nv, header.type, header.value),
              std::tuple(4, 2, EntityType::NurbsEntity, 0.5F));
    // Values may run over several lines: 1 and 2 come from one and 3 from the next, whose label is
    // passed over.
    EXPECT_THAT(sdri3(file), ElementsAre(1, 2, 3));
    EXPECT_THAT(sdrr2(file), ElementsAre(0.5F, -10.0F));
    // Only a comment is left, which counts as the end of the file and not as a bad header.
    EXPECT_FALSE(sdrsep(file));
}

TEST(LabelledLines, AReadErrorShowsTheLineAndStops) {
    const kit::Scratch scratch;
    kit::write_file("in", "1 x  \n");
    // A reader that fails ends its process, so each one runs in a fork and opens the file afresh.
    // The line is shown without its trailing blanks.
    const auto report_of = [&](auto read) {
        const auto body = [&] {
            TextReader file = TextReader::open("in").value();
            static_cast<void>(read(file));
        };
        return scratch.run_forked(body).out;
    };
    const auto shows_line = HasSubstr("file \"in\" line=[1 x]\n");
    EXPECT_THAT(report_of(sdrsep), AllOf(shows_line, HasSubstr("Erreur de lecture")));
    EXPECT_THAT(report_of(sdri2), AllOf(shows_line, HasSubstr("lecture de 2 entiers")));
    EXPECT_THAT(report_of(sdrr4), AllOf(shows_line, HasSubstr("lecture de 4 reels")));
}

TEST(Console, ControlSequences) {
    const kit::Outcome outcome = kit::Scratch().run_forked([] {
        AnsiConsole console;
        // A move by 0 writes nothing: the expected text begins with the move by 12.
        console.ansimove(ScreenAxis::across, 0);
        console.move_by(12, -2);
        console.set_prefix('+');
        console.move_by(-1, 100);
        // Takes the column before the row, while the sequence has the row first: "30;7".
        console.move_to(7, 30);
        console.clear_screen();
        console.erase_to_end_of_line();
        console.reverse_video(true);
    });
    EXPECT_EQ(outcome.out,
              " \x1b[12C \x1b[2A+\x1b[1D+\x1b[100B+\x1b[30;7f+\x1b[1;1f+\x1b[J+\x1b[K+\x1b[7m");
}

TEST(Console, ATitleIsUnderlinedFromItsFirstLetter) {
    const kit::Outcome outcome = kit::Scratch().run_forked([] { txttitle("  a title  "); });
    // One blank is added in front of the two given. The seven dashes match "a title" without its
    // trailing blanks.
    EXPECT_EQ(outcome.out, "   a title\n   -------\n");
}

TEST(DefaultNames, LoseTheDirectoryAndTheLastExtension) {
    EXPECT_EQ(fdefname("dir/part.v1.lst  ", ".frv"), "part.v1.frv");
    // The directory may also end at a bracket. In the next name the dot of "dir.v2" belongs to the
    // directory, so "part" has no extension to lose.
    EXPECT_EQ(fdefname("disk:[dir.sub]part.lst", ".frv"), "part.frv");
    EXPECT_EQ(fdefname("..\\dir.v2\\part", ".frv"), "part.frv");
}

}  // namespace
}  // namespace fravel::cadconv
