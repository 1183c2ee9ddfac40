/*
 * Exercises the text helpers from single strings up to files: numbers and blanks first, then file
 * names, text, unformatted and stream files, and last the line cache and the catalogues. Tests
 * that touch the disk share a fixture whose Scratch supplies the directories behind $FRVZONE and
 * $TMP. Steps within a test depend on their order, since later expectations read what earlier ones
 * wrote. Calls expected to end the process run in a forked child, whose output is compared.
 */
#include <gmock/gmock.h>

#include "platform/io/stop.hpp"
#include "support/text/charfuns.hpp"
#include "support/text/chtexg.hpp"
#include "support/text/fichfuns.hpp"
#include "support/text/litext.hpp"
#include "support/text/openc2.hpp"
#include "support/tool/outildat.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::support {
namespace {

using namespace kit;
using namespace testing;

TEST(Texts, NumbersAreRecognised) {
    for (const char* text : {"-2", "  +17 ", "007"}) {
        EXPECT_TRUE(estnum(text, NumberKind::integer)) << text;
    }
    // An exponent letter needs no digits after it, and a point needs them on one side only; d
    // marks an exponent as E does.
    for (const char* text : {"1.5E-3", "1E", ".5", "2.", "-1d+2"}) {
        EXPECT_TRUE(estnum(text, NumberKind::real)) << text;
        EXPECT_FALSE(estnum(text, NumberKind::integer)) << text;
    }
    for (const char* text : {"", "E5", ".", "-", "1.2.3", "1 2", "1E2E3", "1E2.", "1-2", "--1"}) {
        EXPECT_FALSE(estnum(text, NumberKind::real)) << text;
    }
}

TEST(Texts, NumbersAreWrittenAndRead) {
    EXPECT_EQ(entch(-120), "-120");
    EXPECT_EQ(entch(0), "0");
    // A float cannot hold 2^24 + 1 = 16777217, so the text shows its neighbour: the integer passes
    // through single precision.
    EXPECT_EQ(entch((1 << 24) + 1), "16777216");
    EXPECT_EQ(reech(3.14159F, 2), "3.14");
    EXPECT_EQ(hexent("fF  "), 255);
    EXPECT_EQ(hexent("1FFFFFFFF"), -1);
    EXPECT_EQ(txtout(10000, ". "), "10000");
    // 20005 splits at 10000 into remainder 5 and quotient 2, and the remainder is written first.
    EXPECT_EQ(txtout(20005, ". "), "5.2");
}

TEST(Texts, OnlyTheBlankPadsButControlCharactersSeparateWords) {
    EXPECT_EQ(longch("a\t  "), 2U);
    EXPECT_EQ(longch("   "), 0U);
    EXPECT_EQ(supbld("  \ta "), "\ta ");
    EXPECT_EQ(supbl("a b\tc"), "abc");
    EXPECT_EQ(decalg("abcdef", 1, 2), "adef");
    EXPECT_EQ(decalg("abc", 1, -1), "abc");
    // The first number limits the words, so e is dropped. The second, below, cuts each word: abcd
    // gives abc, and its d starts no new word.
    EXPECT_THAT(decmot("  ab  cd e", 2), ElementsAre("ab", "cd"));
    EXPECT_THAT(decmot("abcd\te ", 5, 3), ElementsAre("abc", "e"));
}

class TextFiles : public Test {
protected:
    // The inner blanks make an expanded name fail to open if a helper cuts it at the first blank.
    Scratch scratch{"a zone with blanks"};
};

TEST_F(TextFiles, ToolFilesLieInTheZoneAndTheCurrentOneInTheTemporaryDirectory) {
    EXPECT_EQ(nomout(20012, ".par"), scratch.zone("outil12.2.par"));
    EXPECT_EQ(nomout(0, ".par"), scratch.tmp("outil.par"));
}

TEST_F(TextFiles, CreateReplacesAndAppendContinues) {
    const auto write = [](WriteMode mode, std::string_view line) {
        // The opened file is a temporary that dies with this statement, so each call opens the
        // file anew and the next step finds the line on disk.
        opensq("$FRVZONE/list.txt  ", mode)->write_line(line);
    };
    write(WriteMode::append, "one");
    write(WriteMode::append, "two");
    EXPECT_EQ(read_file(scratch.zone("list.txt")), "one\ntwo\n");
    write(WriteMode::create, "new");
    EXPECT_EQ(read_file(scratch.zone("list.txt")), "new\n");
    EXPECT_EQ(ouvseq("$FRVZONE/list.txt")->next_line(), "new");
}

TEST_F(TextFiles, FailedOpensGiveTheirCodeOrStop) {
    EXPECT_EQ(opensq("$TMP/none").error(), OpenError::missing);
    EXPECT_EQ(opensq("  ").error(), OpenError::missing);
    EXPECT_EQ(opensq("$TMP").error(), OpenError::cannot_open);
    EXPECT_EQ(opensq(" ", WriteMode::create).error(), OpenError::cannot_open);
    EXPECT_EQ(opensq("$TMP/no/file", WriteMode::create).error(), OpenError::cannot_open);
    EXPECT_THROW((void)require_opensq("$TMP/none"), platform::IoError);

    // The percent sign must come out as it stands, so the name cannot be used as a format string.
    const Outcome outcome = scratch.run_forked([] { (void)opensq_or_stop("100%.dat"); });
    EXPECT_THAT(outcome.out, StartsWith(" Fatal error in opensq : \n"
                                        " Fichier 100%.dat iomode= 1, err= 3\n"));
}

TEST_F(TextFiles, ALongNameIsUsedWhole) {
    const std::string name = std::string(200, 'd') + "/" + std::string(100, 'f');
    write_file(scratch.zone(name), "whole\n");
    EXPECT_EQ(opensq("$FRVZONE/" + name)->next_line(), "whole");
}

TEST_F(TextFiles, UnformattedFilesOpenByExpandedName) {
    EXPECT_EQ(ouvunf("$TMP/points").error(), WF_NOFILE);
    // The longer old content shows that creating truncates: what remains is the float between two
    // counts of 4, its size in bytes.
    write_file(scratch.tmp("points"), std::string(100, 'x'));
    ouvunf_create("$TMP/points").write(2.5F);
    EXPECT_EQ(read_file(scratch.tmp("points")), bytes_of(4, 2.5F, 4));

    float value = 0;
    ouvunf("$TMP/points")->read("a real", value);
    EXPECT_EQ(value, 2.5F);
    EXPECT_THROW((void)ouvunf_create("$TMP/no/points"), platform::IoError);
}

TEST_F(TextFiles, StreamsWriteTrimmedLinesEndedByCrLf) {
    EXPECT_EQ(c2_open("lines", StreamMode::read).error(), WF_NOTOPEN);
    EXPECT_EQ(c2_open("no/lines", StreamMode::create).error(), WF_NOCREATE);
    EXPECT_EQ(c2_open("lines", StreamMode{7}).error(), WF_BADMODE);

    // Trailing blanks go, but an all-blank line keeps one; a NUL ends the text, hence the explicit
    // length 7; 2000 characters are cut to 1024.
    for (const std::string& line : {std::string("text  "), std::string("   "),
                                    std::string("cut\0off", 7), std::string(2000, 'x')}) {
        Result<LineStream> stream = c2_open("lines  ", StreamMode::append);
        EXPECT_EQ(stream->c2_write_line(line), WF_OK);
        EXPECT_EQ(stream->c2_close(), WF_OK);
    }
    EXPECT_EQ(read_file("lines"), "text\r\n \r\ncut\r\n" + std::string(1024, 'x') + "\r\n");
    EXPECT_EQ(c2_open("lines", StreamMode::read)->c2_write_line("no"), WF_WRITEERR);
}

TEST_F(TextFiles, StreamsTellLongAndUnendedLinesFromTheEnd) {
    const std::string longest(1023, 'x');
    // Both carriage returns are dropped from the first line. The 1023 characters fill a read
    // before their newline is reached, so the next read returns that newline as an empty line. The
    // unended last line still delivers its text, with an error code and the flag set.
    write_file("lines", "one\r\r\n" + longest + "\nend");
    Result<LineStream> stream = c2_open("lines", StreamMode::read);
    EXPECT_THAT(stream->c2_read_line(), FieldsAre("one", WF_OK, false));
    EXPECT_THAT(stream->c2_read_line(), FieldsAre(longest, WF_TOOLONG, false));
    EXPECT_THAT(stream->c2_read_line(), FieldsAre("", WF_OK, false));
    EXPECT_THAT(stream->c2_read_line(), FieldsAre("end", WF_READERR, true));
    EXPECT_THAT(stream->c2_read_line(), FieldsAre("", WF_NOTFOUND, false));
}

TEST_F(TextFiles, OptionFilesAreReadAlongTheConfigurationPath) {
    write_file(scratch.home("config/option.dat"), "first line  \r\nlast");
    // At most 2 lines of 6 characters: "first line" is cut to "first " and then loses its blank.
    EXPECT_THAT(*chfcfg("option.dat", 2, 6), ElementsAre("first", "last"));
    EXPECT_EQ(chfcfg("option.dat", 1).error(), OpenError::too_many_lines);
    EXPECT_EQ(chfcfg("none.dat", 2).error(), OpenError::cannot_open);
}

TEST_F(TextFiles, TheCacheLoadsAFileOnceAndNamesWhatIsMissing) {
    TextCache texts;
    write_file("a", "one\ntwo");
    EXPECT_EQ(texts.chtext("a", 2), "two");
    // The cached copy must go on answering after this change, also for the name padded with
    // blanks.
    write_file("a", "changed\n");
    EXPECT_EQ(texts.chtext("a   ", 1), "one");
    EXPECT_EQ(texts.chtext("a", 0), "No text in file \"a\" at line 0");
    EXPECT_EQ(texts.chtext("b", 5), "No text in file \"b\" at line 5         (file not found)");
    EXPECT_EQ(texts.chtext("b", 5), "No text in file \"b\" at line 5");
}

TEST_F(TextFiles, TheCacheStopsAtItsLimits) {
    const auto load = [&](const std::vector<int>& line_counts) {
        return scratch.run_forked([&] {
            TextCache texts;
            std::string name;
            for (const int lines : line_counts) {
                write_file(name += 'f', std::string(lines, '\n'));
                (void)texts.chtext(name, 1);
            }
        });
    };
    // Both limits are met exactly: 600 + 300 + 100 = 1000 lines in 10 files. One more line or one
    // more file stops the process. Each name is one letter longer than the last, so no file comes
    // from the cache.
    EXPECT_EQ(load({600, 300, 100, 0, 0, 0, 0, 0, 0, 0}).out, "");
    EXPECT_THAT(load({600, 300, 101}).out,
                HasSubstr("Internal array \"texte\" too small (1000) to load file \"fff\".\n"));
    EXPECT_THAT(load(std::vector(11, 1)).out,
                HasSubstr("Cannot load \"fffffffffff\" - maximum of 10 files only.\n"));
}

TEST_F(TextFiles, CatalogueTablesHonourStatedLengths) {
    const std::string text = "text" + std::string(66, ' ');
    set_variable("FRVLANG", "xx");
    // The text fills 70 columns and the stated length follows, so 12 wins over the 4 visible
    // characters. "short" has no stated length and is measured. In the second table the unreadable
    // length ends the loading, and "lost" is not kept.
    write_file(scratch.home("text/texte.xx"), text + "12\nshort");
    write_file(scratch.home("text/textg.xx"), "sound\n" + text + "?!\nlost\n");

    EXPECT_THAT(litext().line(1), FieldsAre(text, 12));
    EXPECT_EQ(litext().line(2).length, 5U);
    EXPECT_EQ(litext().line(3).length, 0U);
    EXPECT_EQ(litexg().lines.size(), 1U);
}

TEST_F(TextFiles, TheInstalledCataloguesHoldEveryLineInUse) {
    const auto is_text = AllOf(Not(IsEmpty()), Not(StartsWith("No text")));
    TextCache texts;
    for (const int line : {2,   3,   6,   12,  13,  84,  85,  92,  110, 152, 153,
                           154, 155, 156, 184, 185, 186, 187, 188, 189, 190}) {
        EXPECT_THAT(texts.chtexg(line), is_text) << line;
    }
    for (int number = 1; number <= tool_parameter_count; ++number) {
        if (parameter_label(number) <= 0) continue;
        EXPECT_THAT(texts.chtexe(parameter_label(number)), is_text) << number;
    }
}

}  // namespace
}  // namespace fravel::support
