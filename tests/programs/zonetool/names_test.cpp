// The command line, and the sub-commands env, echo, which and dir.
#include "platform/os/filesystem.hpp"
#include "tests/programs/zonetool/utility.hpp"

namespace fravel::zonetool {
namespace {

using CommandLine = Utility;
using Names = Utility;

// Sub-commands are matched with their case, so Echo is as unknown as no word at all.
TEST_F(CommandLine, AnUnknownSubcommandGetsTheUsageOnStandardError) {
    const std::string usage = "usage : " + self +
                              " {echo|which|env|exec|kill|stat|dir|what|dump} [-sv] ...\n"
                              "    s : silent mode (no warnings).\n    v : verbose mode. \n\n";
    expect({{{}, failed, "", usage}, {{"Echo", "-v", "a"}, failed, "", usage}});
}

// Options are read while words begin with a dash, and the first other word ends that. The letters
// s and v are taken out, and a word of which only the dash is left is dropped.
TEST_F(CommandLine, OptionsComeOnlyFromTheLeadingWordsAndQuotesOnlyOffTheRest) {
    const struct {
        Words given, kept;
        bool silent, verbose;
    } cases[] = {
        {{"-sv", "'$FRVZONE'"}, {"$FRVZONE"}, true, true},
        {{"-wx", "prog", "-v"}, {"-wx", "prog", "-v"}, false, false},
        {{"\"-v\"", "-s"}, {"-v", "-s"}, false, false},
        {{"-", "-wsS", "-'v'"}, {"-wS", "-''"}, true, true},
        {{"'", "'a\"", "", "\"'a'\""}, {"", "'a\"", "", "'a'"}, false, false},
    };
    // So -wsS leaves -wS, and -wx stays for the sub-command to read. A quoted "-v" does not begin
    // with a dash, so it loses its quotes and the -s after it is kept. Only a matching outer pair
    // of quotes goes: "'a'" becomes 'a', and 'a" stays as it is. An empty word is kept.
    for (const auto& expected : cases) {
        const Invocation call = clean_words("zonetool", expected.given);
        EXPECT_EQ(call.words, expected.kept);
        EXPECT_EQ(call.silent, expected.silent) << joined(expected.given);
        EXPECT_EQ(call.verbose, expected.verbose) << joined(expected.given);
    }
}

// These characters take more than one byte each, and must pass through the command line and back
// without loss.
TEST_F(CommandLine, WordsBeyondAsciiArriveWhole) {
    const kit::Outcome outcome =
        scratch.run(self, {.arguments = {"echo", "Pi\u00e8ce \u8a66\u9a13"}});
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, "Pi\u00e8ce \u8a66\u9a13\n");
}

// The usage goes to standard error by default, nowhere with -s, and to standard output with -v.
// The exit code reports failure in all three.
TEST_F(CommandLine, SilentModeDropsWarningsAndVerboseModeMovesThem) {
    const std::string usage = "usage : " + self + " [-sv] <directory/selector>\n";
    expect({{{"dir"}, failed, "", usage}, {{"dir", "-s"}, failed}, {{"dir", "-v"}, failed, usage}});
}

// The pattern is matched against names unless -c turns it to values, and with its case unless -i
// is given. The percent sign in the value must be printed as it is.
TEST_F(Names, EnvMatchesNamesOrValuesOfBothKindsOfVariable) {
    kit::set_variable("ZT_RATE", "100%s steel");
    kit::set_variable("ZT_METAL", "STEEL");
    kit::write_file(scratch.root("site/environ.cfg"), "[var]\nFRVDATA = +/more\nZT_KIND = steel\n");
    kit::set_variable("ENVPATH", scratch.root("site"));
    const std::string system = "System environment:\n-------------------\n";
    const std::string fravel = "Fravel environment:\n-------------------\n";
    const std::string rate = "ZT_RATE = 100%s steel\n";
    const std::string metal = "ZT_METAL = STEEL\n";
    expect({
        {{"env", "ZT_*"}, 0, system + rate + metal + fravel + "ZT_KIND = steel\n"},
        {{"env", "zt_*"}, 0, system + "<none>\n" + fravel + "<none>\n"},
        {{"env", "-ea", "-i", "zt_r???"}, 0, system + rate},
        {{"env", "-ce", "*steel"}, 0, system + rate},
        {{"env", "-cie", "*steel"}, 0, system + rate + metal},
        {{"env", "-w", "FRVDATA"}, 0, fravel + "FRVDATA = data/more\n"},
        {{"env", "-ve", "ZT_METAL"}, 0, system + "ZT_METAL = STEEL  (from environment)\n"},
        {{"env", "-w", "-e"}, 0},
        {{"env", "a", "b"}, failed, "", "usage : " + self + " [-sviwea] <variable>\n"},
    });
    // ZT_KIND stands on the third line of the file, after the section and FRVDATA. The line break
    // in front makes sure that the match starts a line.
    const std::string origin = "(from '" + scratch.root("site/environ.cfg") + "' line 3)\n";
    EXPECT_NE(run({"env", "-vw"}).out.find("\nZT_KIND = steel  " + origin), std::string::npos);
}

// Listing variables must not have the side effects of using them: no temporary directory made, no
// work zone number drawn.
TEST_F(Names, EnvShowsWhereEachListedTmpComesFromAndDerivesNothing) {
    const std::string counter = scratch.home("client/frvconf/workzone.num");
    const std::string drawn = kit::read_file(counter);
    kit::set_variable("FRVTMPDIR", std::nullopt);
    kit::set_variable("FRVTMP", scratch.root("temporary"));
    kit::set_variable("TMP", "/var/tmp");
    kit::write_file(scratch.root("site/environ.cfg"), "[var]\nTMP = elsewhere\n");
    kit::set_variable("ENVPATH", scratch.root("site"));
    const std::string listed =
        "System environment:\n-------------------\n"
        "TMP = /var/tmp  (from environment)\n"
        "Fravel environment:\n-------------------\n"
        "LOADING ENVIRONMENT FILES ....\n"
        "LOADING ENVIRONMENT FILES ....done.\n"
        "TMP = elsewhere  (from '" +
        scratch.root("site/environ.cfg") + "' line 2)\n";
    expect({{{"env", "-v", "TMP"}, 0, listed}});
    // Without a zone the listing must stay the same, and still nothing may be set up to replace
    // it.
    kit::set_variable("FRVZONE", std::nullopt);
    expect({{{"env", "-v", "TMP"}, 0, listed}});

    EXPECT_FALSE(kit::exists(scratch.zone("workzone.num")));
    EXPECT_FALSE(kit::exists(scratch.root("temporary")));
    // The counter was read before the first run, so any number drawn since would show here.
    EXPECT_EQ(kit::read_file(counter), drawn);
}

// The outer quotes go, the doubled backslash and the dot shrink to a single separator, and %d is
// left alone. An undefined variable is replaced by a marker in the output, and the rest is still
// printed, but the command fails.
TEST_F(Names, EchoPrintsAsMuchAsCanBeExpanded) {
    const std::string usage = "usage : " + self + " [-sv] <variable_string>\n";
    // The longest word that is accepted. One character more gets the usage.
    const std::string longest(255, 'x');
    expect({
        {{"echo", "'$FRVZONE\\\\./a%d'"}, 0, scratch.zone("a%d\n")},
        {{"echo", "?TXT"}, 0, scratch.home("text\n")},
        {{"echo", "$ZT_NONE/a"},
         failed,
         kit::host_separators("Undefined_ZT_NONE/a\n"),
         "Undefined variable : '$ZT_NONE'\n"},
        {{"echo", longest}, 0, longest + "\n"},
        {{"echo", longest + "x"}, failed, "", usage},
        {{"echo", "a", "b"}, failed, "", usage},
    });
}

// The file exists in two of the three directories, and the first on the list has none, so the
// answer must be the zone's copy and not the one in tmp.
TEST_F(Names, WhichGivesTheFirstFileAlongTheList) {
    kit::write_file(scratch.zone("offset.inv"), "");
    kit::write_file(scratch.tmp("offset.inv"), "");
    const char separator = platform::search_list_separator;
    kit::set_variable("CFGPATH",
                      scratch.home() + separator + scratch.zone() + separator + scratch.tmp());
    // This name passes the check that refuses 128 characters, and the file is there, but behind
    // the path of the zone it is not found. With -s the error message goes and the answer on
    // standard output stays.
    const std::string too_long(120, 'x');
    kit::write_file(scratch.zone(too_long), "");
    expect({
        {{"which", "?CFG/offset.inv"}, 0, scratch.zone("offset.inv\n")},
        {{"which", "?CFG/none"}, failed, "No_such_file\n", self + " ?CFG/none : error #-21\n"},
        {{"which", "-s", "?CFG/" + too_long}, failed, "No_such_file\n"},
        {{"which", std::string(128, 'x')},
         failed,
         "",
         self + " : look for a Fravel file.\nusage : " + self + " [-sv] <filename>\n"},
    });
}

// The names are made in the current directory, which is also the zone, and come back in the form
// the selector had: with the path or bare. They are sorted, as b.res was made first.
TEST_F(Names, DirSucceedsWhenSomethingMatches) {
    for (const char* const name : {"b.res", "a%s.res", "c.dat", "pi\u00e8ce.stl"}) {
        kit::write_file(name, "");
    }
    // Case is ignored, also for the accented letter, but the name is printed as it is stored. That
    // letter takes two question marks, because the pattern counts bytes.
    expect({
        {{"dir", "$FRVZONE/*.res"}, 0, scratch.zone("a%s.res\n") + scratch.zone("b.res\n")},
        {{"dir", "PI\u00c8CE.*"}, 0, "pi\u00e8ce.stl\n"},
        {{"dir", "pi??ce.STL"}, 0, "pi\u00e8ce.stl\n"},
        {{"dir", "*.none"}, failed, "No such file\n"},
        {{"dir", "-s", "$ZT_NONE/*"}, failed},
    });
}

}  // namespace
}  // namespace fravel::zonetool
