/*
 * Checks how a name gets its value from layered configuration files, the process or the program
 * itself, and how TMP becomes a numbered directory. Tests write files into a scratch tree, set
 * process variables and then look names up; fatal_of_lookup drops the loaded configuration so that
 * changed files are met. Numbering uses two files: a counter shared by the zones, raised by one
 * for a new zone, and a file in the zone that keeps its number for later programs.
 */
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "foundation/names/environ.hpp"
#include "foundation/names/forfile.hpp"
#include "platform/os/filesystem.hpp"
#include "tests/foundation/reports.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::foundation {
namespace {

using kit::read_file;
using kit::set_variable;
using kit::write_file;
using Texts = std::vector<std::string>;

class Configuration : public testing::Test {
protected:
    std::string fatal_of_lookup(std::string_view name) {
        // What an earlier lookup loaded would hide a changed file, so it goes first.
        env_free_env();
        return reports.fatal_of([name] { static_cast<void>(env_getvar(name)); });
    }

    kit::Scratch scratch;
    Reports reports;
    const std::string base = scratch.home("config/environ.cfg");
};

TEST_F(Configuration, LayersWinFromTheFirstDirectoryAndTheProcessOverAll) {
    write_file(
        base,
        "[var]\nORDER = base\nA = 1   # note\nB = file\n/if A\nSEEN = 1\n/endif\nplain\nZ=1\n"
        "[path]\nENV = dropped low $FRVHOME/config/\nCFG = cfg");
    write_file("dropped/environ.cfg", "[var]\nORDER = +,dropped");
    // The list is read from its last directory to its first, and '+' stands for the value so far.
    // This file replaces ENV on the way, so middle and top follow, and 'dropped' is never read.
    write_file("low/environ.cfg", "[var]\nORDER = +,low\n[path]\nENV = top;none;middle;low");
    write_file("middle/environ.cfg", "[var]\n/if PC == 1\nORDER = +,middle\n/endif");
    write_file("top/environ.cfg", "[var]\nORDER = +,top");
    set_variable("FRVHOME", scratch.home() + '/');
    set_variable("B", "process");
    // CFG is also a path variable, and env_getpath takes that one, from the [path] section.
    set_variable("CFG", "not the list");

    EXPECT_EQ(env_getvar("ORDER"), "base,low,middle,top");
    EXPECT_EQ(env_getvar("A"), "1");
    EXPECT_EQ(env_getvar("B"), "process");
    EXPECT_EQ(env_getvar("SEEN"), std::nullopt);
    EXPECT_EQ(env_getpath("CFG"), "cfg");
    EXPECT_EQ(env_var_origin("A"), "from '" + base + "' line 3");
    EXPECT_EQ(env_var_origin("B"), "from environment");
    EXPECT_EQ(env_var_origin("WINDOWS"), "set by program");

    Texts walked;
    EXPECT_EQ(env_each_var([&](Assignment variable) {
                  walked.push_back(std::string(variable.name) + '=' + std::string(variable.value));
                  return 0;
              }),
              0);
    // The walk gives what the files say: B is 'file' although the process overrides it, and path
    // variables, WINDOWS and the lines 'plain' and 'Z=1' do not come up.
    EXPECT_EQ(walked, (Texts{"ORDER=base,low,middle,top", "A=1", "B=file"}));
    EXPECT_EQ(env_each_var([](Assignment) { return 7; }), 7);
}

TEST_F(Configuration, AFileAlongTheListIsNamedWithEveryFullStopDirectoryFolded) {
    write_file(base, "[path]\nENV = site/.\n");
    write_file("site/environ.cfg", "[var]\nA = 1");
    EXPECT_EQ(env_var_origin("A"),
              "from '" + kit::host_separators("site/environ.cfg") + "' line 2");
}

TEST_F(Configuration, OnlyALookupThatNeedsItMeetsItsFaults) {
    write_file(base, "[var]\n");
    // Three faults in turn, each met on a fresh load: no ENV list, no base file, no FRVHOME.
    EXPECT_EQ(fatal_of_lookup("A"), "Error loading 'environ.cfg' files\n");
    kit::remove(base);
    EXPECT_EQ(fatal_of_lookup("A"), "Error loading '" + base + "'\n");
    set_variable("FRVHOME", std::nullopt);
    EXPECT_EQ(fatal_of_lookup("A"), "The environment variable 'FRVHOME' is not defined\n");
    // These two names need no configuration file, so they expand while FRVHOME is still unset.
    EXPECT_EQ(expchaine("$FRVZONE $TMP").text, scratch.zone() + ' ' + scratch.tmp());
}

TEST_F(Configuration, TheShippedFileWorksWhereThePathHoldsBlanksAndCommas) {
    const std::string home = scratch.root("my cam, v2");
    std::filesystem::rename(scratch.home(), home);
    // The site directory comes first in ENVPATH and so is applied on top: '+' takes over the value
    // from the config directory, as a prefix in FRVTMP and as the rest of the list in CFG.
    write_file(home + "/site/environ.cfg", "[var]\nFRVTMP = +/work files\n[path]\nCFG = $TMP +");
    set_variable("FRVHOME", home);
    set_variable("ENVPATH", home + "/site" + platform::search_list_separator + home + "/config");
    set_variable("FRVTMPDIR", std::nullopt);

    EXPECT_EQ(ff_resolve("?CFG/config.frv").text, kit::inside(home, "config/config.frv"));
    // A file found nowhere is placed in the first directory of the list, here TMP.
    EXPECT_EQ(ff_resolve("?CFG/new").text, kit::inside(home, "tmp/work files/00000001/new"));
    EXPECT_EQ(ff_resolve("?PROCDATA/new").text, kit::inside(home, "procdata/new"));
    EXPECT_TRUE(reports.warnings.empty());
}

TEST_F(Configuration, FileNamesAndMessagesHaveTablesOfTheirOwn) {
    write_file("a/t.eng", "[s]\nN = +,a");
    write_file("b/t.eng", "[s]\nfirst\nN = b");
    set_variable("LPATH", "none a b");
    EXPECT_EQ(env_load_files("t.eng", "?NONE"), WF_ERROR);
    EXPECT_EQ(env_load_files("t.$FRVLANG", "?L"), WF_OK);
    // b, last in the list, is read first and a is laid over it, so the '+' in a stands for 'b'.
    EXPECT_EQ(env_files_value("s", "N"), "b,a");
    EXPECT_EQ(msg_value(env_load_list(std::nullopt, "?L", "t.eng"), 0, "N"), "b,a");

    EXPECT_EQ(env_load_msg("missing", "?L"), WF_ERROR);
    EXPECT_EQ(env_msg_text("s", 0), std::nullopt);
    EXPECT_EQ(env_load_msg("t.eng", "b"), WF_OK);
    EXPECT_EQ(env_load_msg("t.eng", "?L"), WF_OK);
    // Frees the table of file names alone; the messages must still answer afterwards.
    env_free_files();
    EXPECT_EQ(env_files_value("s", "N"), std::nullopt);
    EXPECT_EQ(env_msg_text("s", 0), "first");
    EXPECT_EQ(env_msg_value("s", "N"), "b,a");
}

// Leaves FRVTMPDIR unset, since a value there would be taken as TMP and nothing would be numbered.
class TemporaryDirectory : public Configuration {
protected:
    TemporaryDirectory() { set_variable("FRVTMPDIR", std::nullopt); }

    const std::string counter = scratch.home("client/frvconf/workzone.num");
    const std::string number = scratch.zone("workzone.num");
};

TEST_F(TemporaryDirectory, IsNumberedOnceAndMadeWheneverMissing) {
    // The counter is hexadecimal: 2a is 42, the next number is 43, written 2b, and both files get
    // it.
    write_file(counter, "0000002a\n");
    set_variable("TMP", "ignored");
    const std::string directory = scratch.home("tmp/0000002b");
    EXPECT_EQ(env_getvar("TMP"), directory);
    EXPECT_EQ(read_file(counter), "0000002b\n");
    EXPECT_EQ(read_file(number), "0000002b\n");

    // With the directory gone, even asking for the origin of TMP makes it again, under the number
    // kept.
    kit::remove(scratch.home("tmp"));
    EXPECT_EQ(env_var_origin("TMP"), "set by program");
    EXPECT_TRUE(kit::exists(directory));

    set_variable("FRVTMPDIR", "given");
    EXPECT_EQ(env_getvar("TMP"), "given");
    EXPECT_FALSE(kit::exists("given"));
}

TEST_F(TemporaryDirectory, AZoneWithALongPathKeepsItsNumber) {
    const std::string zone = scratch.root(std::string(250, 'a') + '/' + std::string(250, 'b'));
    // The blank and the line end after the number must not get into the directory name. The
    // counter stays at 0, as this zone already has its number.
    write_file(zone + "/workzone.num", "00000007 \r\n");
    set_variable("FRVZONE", zone);
    EXPECT_EQ(env_getvar("TMP"), scratch.home("tmp/00000007"));
    EXPECT_EQ(read_file(counter), "00000000\n");
}

/// Programs that start together, four in each of twelve new zones, with the counter as given or
/// without one.
class StartingTogether : public TemporaryDirectory {
protected:
    void expect_one_number_per_zone(const std::optional<std::string>& counter_text) {
        constexpr int zones = 12;
        constexpr int programs_per_zone = 4;
        // Programs i, i + 12, i + 24 and i + 36 share a zone.
        const auto zone = [&](int i) { return scratch.root("zone" + std::to_string(i % zones)); };
        const auto answer = [&](int i) { return zone(i) + "/answer" + std::to_string(i); };
        if (counter_text) write_file(counter, *counter_text);
        if (!counter_text) kit::remove(counter);
        // Puts the answer files, and so their zones, in place before the start; a missing zone
        // would be fatal.
        for (int i = 0; i < zones * programs_per_zone; ++i) write_file(answer(i), "");

        const kit::TogetherOutcome programs = scratch.run_together(
            [&](const kit::Together& program) {
                const int i = program.index();
                set_variable("FRVZONE", zone(i));
                write_file(answer(i), env_getvar("TMP").value() + '\n');
            },
            {.bodies = zones * programs_per_zone});

        std::set<std::string> directories;
        for (int i = 0; i < zones * programs_per_zone; ++i) {
            EXPECT_EQ(programs.bodies[i].exit_code, 0) << programs.bodies[i].err;
            EXPECT_EQ(read_file(answer(i)),
                      scratch.home("tmp/") + read_file(zone(i) + "/workzone.num"));
            directories.insert(read_file(answer(i)));
        }
        EXPECT_EQ(directories.size(), zones);
        // The number is written over the start of the counter.
        EXPECT_TRUE(read_file(counter).starts_with("0000000c\n"));
        // Nothing but the counter may stay behind in its folder.
        EXPECT_EQ(platform::directory_entries(scratch.home("client/frvconf")),
                  (Texts{".", "..", "workzone.num"}));
    }
};

// The old text has ten characters and the number with its line end nine, so an old character can
// remain; hence only the start is compared.
TEST_F(StartingTogether, ProgramsAgreeOnOneNumberPerZone) {
    // Not a number: it counts from 0.
    expect_one_number_per_zone("no number\n");
}

TEST_F(StartingTogether, ProgramsMakeOneCounterWhereNoneIs) {
    expect_one_number_per_zone(std::nullopt);
}

// A Windows user can write under his application data wherever the programs are installed.
TEST_F(TemporaryDirectory, AMissingCounterStartsFromNoughtInAFolderMadeForIt) {
    const std::string local = scratch.root("Données d’appli/Local");
    set_variable("LOCALAPPDATA", local);
    const std::string folder = kit::inside(local, "Fravel/frvconf");
    const std::string own_counter = kit::inside(folder, "workzone.num");

    // Not one byte can be written, and the program must stop without leaving an empty counter,
    // which the next start would take for damage.
    const kit::Outcome full_disk =
        scratch.run_forked([] { static_cast<void>(env_getvar("TMP")); }, {.file_size_limit = 0});
    EXPECT_EQ(full_disk.exit_code, 2);
    EXPECT_EQ(platform::directory_entries(folder), (Texts{".", ".."}));
    // An empty counter is damage, not a missing one.
    write_file(own_counter, "");
    EXPECT_EQ(fatal_of_lookup("TMP"), "Error reading '" + own_counter + "' file\n");
    kit::remove(own_counter);

    EXPECT_EQ(env_getvar("TMP"), kit::inside(local, "Fravel/tmp/00000001"));
    EXPECT_EQ(read_file(own_counter), "00000001\n");
    EXPECT_EQ(platform::directory_entries(folder), (Texts{".", "..", "workzone.num"}));
    EXPECT_EQ(read_file(counter), "00000000\n");
}

TEST_F(TemporaryDirectory, FailuresStopTheProgram) {
    // A number and its line end take nine bytes, so a limit of 4 breaks the write, and the zone
    // must not keep part of a number.
    const kit::Outcome full_disk =
        scratch.run_forked([] { static_cast<void>(env_getvar("TMP")); }, {.file_size_limit = 4});
    EXPECT_EQ(full_disk.exit_code, 2);
    EXPECT_FALSE(kit::exists(number));

    // The number becomes a directory name, so an empty text, a parent, a path and a reference are
    // refused.
    for (const char* text : {"", "\n", "..\n", "../config\n", "$FRVLANG\n"}) {
        write_file(number, text);
        EXPECT_EQ(fatal_of_lookup("TMP"), "Error reading file '" + number + "'\n") << text;
    }
    set_variable("FRVZONE", std::nullopt);
    EXPECT_EQ(fatal_of_lookup("TMP"), "FRVZONE is not defined\n");
    set_variable("FRVZONE", "missing");
    EXPECT_EQ(fatal_of_lookup("TMP"),
              kit::host_separators("Error creating 'missing/workzone.num' file\n"));
    // The zone is still missing, yet the counter's fault is reported: the counter is read before
    // the zone's file is made.
    set_variable("FRVCONF", "$NONE");
    write_file(counter, "");
    EXPECT_EQ(fatal_of_lookup("TMP"), "Error reading '" + counter + "' file\n");

    set_variable("FRVZONE", scratch.zone());
    write_file(number, "5\n");
    // This is a file, so no directory can be made below it.
    set_variable("FRVTMP", base);
    EXPECT_EQ(fatal_of_lookup("TMP"),
              "Could not create temporary directory '" + kit::inside(base, "5") + "'");
}

TEST_F(TemporaryDirectory, MayBeUsedByTheConfigurationButNotByItself) {
    // Loading the configuration now needs TMP, while FRVTMP, on which TMP rests, refers back to
    // TMP.
    set_variable("ENVPATH", "$TMP");
    set_variable("FRVTMP", "$TMP/inner");
    EXPECT_EQ(fatal_of_lookup("TMP"), "Error loading 'environ.cfg' files\n");

    // Without FRVTMP, TMP can be settled during the load, and the file in that directory then
    // counts.
    env_free_env();
    set_variable("FRVTMP", std::nullopt);
    write_file(scratch.home("tmp/00000001/environ.cfg"), "[var]\nFRVUNITS = inch");
    EXPECT_EQ(env_getvar("TMP"), scratch.home("tmp/00000001"));
    EXPECT_EQ(env_getvar("FRVUNITS"), "inch");
}

}  // namespace
}  // namespace fravel::foundation
