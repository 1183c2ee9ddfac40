// The choice of the task, the conversion jobs and the menu.
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "foundation/workzone/zone.hpp"
#include "programs/cadconv/jobs/batch.hpp"
#include "programs/cadconv/jobs/jobs.hpp"
#include "tests/kit/files.hpp"
#include "tests/programs/cadconv/conversion.hpp"

namespace fravel::cadconv {
namespace {

using kit::exists;
using kit::Outcome;
using kit::read_file;
using kit::write_file;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using Flags = Conversion;

TEST_F(Flags, OnlyTheFirstCountsAndAllStay) {
    tstspc();
    write_file(scratch.tmp("frvitf.spc"), "");
    // Both flags are present during this run. The spc flag wins over lis, so no scan takes place
    // and "int.ok" does not appear.
    EXPECT_THAT(run("lis", "").out, HasSubstr("Interface SPAC"));
    EXPECT_FALSE(exists(scratch.tmp("int.ok")));
    EXPECT_TRUE(exists(scratch.tmp("frvitf.spc")));
    EXPECT_FALSE(scratch.has_run_marker());
}

TEST_F(Flags, TheHelpFlagBeginsWithABlank) {
    // `run` puts the extension after "frvitf.", so it makes a flag without the leading blank,
    // which is taken for an unknown extension: the same help, then a message, and still exit code
    // 0. The real help flag has to be written by hand.
    const Outcome unknown = run("hlp", "");
    write_file(scratch.tmp(" frvitf.hlp"), "");
    const Outcome help = scratch.run("cadconv");

    EXPECT_THAT(help.out, StartsWith("      EXTENSION  PROGRAMME\n" + std::string(26, ' ') + "\n"));
    EXPECT_EQ(kit::lines_of(help.out).size(), 12U);
    EXPECT_EQ(unknown.out, help.out + "  \n   EXTENSION NON TROUVE\n");
    EXPECT_EQ(unknown.exit_code, 0);
}

// Job entries in the work zone and the runs that deal with them. In an entry such as "1 out 0.0 2
// 4 0 in 1", the 4 selects the interface, "in" is the input, "out" the output, and the 1 after the
// input turns to 2 once the job is done.
class Jobs : public Conversion {
protected:
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    static void store(const std::vector<std::string>& entries) {
        for (const std::string& entry : entries) {
            ASSERT_TRUE(foundation::zone_put_su(foundation::append_record, entry));
        }
    }

    static std::vector<std::string> entries() {
        std::vector<std::string> texts;
        // Each call gets the number of the entry before and returns the one after it, until none
        // is left.
        for (auto entry = foundation::zone_get_su(foundation::from_start); entry;
             entry = foundation::zone_get_su(entry->number)) {
            texts.push_back(entry->value);
        }
        return texts;
    }

    /// The markers that a scan leaves, which are taken away as the front-end would.
    std::string scan() const {
        EXPECT_EQ(run("lis", "").exit_code, 0);
        std::string markers;
        // Names come back in the order of this list, each followed by a blank, whatever order they
        // were written in.
        for (const std::string name : {"int.1", "int.4", "int.5", "int.12", "int.ok"}) {
            if (!exists(scratch.tmp(name))) continue;
            EXPECT_EQ(read_file(scratch.tmp(name)), scratch.tmp(name) + "\r\n");
            kit::remove(scratch.tmp(name));
            markers += name + " ";
        }
        return markers;
    }

    // The file "int.tmp" asks for the pending job of the flag's interface instead of a dialogue on
    // the console, hence the empty answers.
    Outcome run_batch(std::string_view flag, const kit::RunOptions& options = {}) const {
        write_file(scratch.tmp("int.tmp"), "");
        return run(flag, "", options);
    }
};

TEST_F(Jobs, GoFromScanToDone) {
    write_file("ori/test.uni", data_file("saddle.uni"));
    write_file("in.spa", data_file("saddle.spa"));
    // None of these six may raise a marker. Among them are an entry that is too short, one already
    // done (its last field is 2), and others with a word where a number belongs.
    store({"1 plain.frv 0.0 1", "1 a.frv 0.0 2 1 0 x 1", "1 b.frv 0.0 2 5 0 y 2",
           "x c.frv 0.0 2 5 0 z 1", "1 d.frv 0.0 2 five 0 z 1", "1 e.frv 0.0 2 5 0 z one"});
    tstuni();
    store({" 3  $FRVZONE/out.frv   0.0 2 5 0 in.spa 1 kept"});

    // Two jobs are pending, for interfaces 4 and 5, but a scan announces only the first. The
    // second shows up once the first is done.
    EXPECT_EQ(scan(), "int.4 int.ok ");
    EXPECT_EQ(run_batch("uni").exit_code, 0);
    EXPECT_THAT(read_file("test1.frv"), StartsWith("   3   0   2"));

    EXPECT_EQ(scan(), "int.5 int.ok ");
    EXPECT_EQ(run_batch("spc").exit_code, 0);
    // The batch run writes its answers here by keyword, in place of those typed at a console.
    EXPECT_EQ(read_file(scratch.tmp("intread.tmp")),
              "SURFIN  in.spa\r\nSURFOUT $FRVZONE/out.frv\r\nTYPE S\r\nSELECT\r\n");
    EXPECT_EQ(read_entities("out.frv").size(), 2U);

    // With nothing pending even "int.ok" is missing.
    EXPECT_EQ(scan(), "");
    EXPECT_EQ(entries().at(6), "2 ./test1.frv 0.0 2 4 0 ori/test.uni 2");
    // The state goes from 1 to 2 and runs of blanks shrink to one, while the leading 3 and the
    // trailing word stay.
    EXPECT_EQ(entries().at(7), "3 $FRVZONE/out.frv 0.0 2 5 0 in.spa 2 kept");

    // The request is used up: the next run asks the console, and finds no old answers.
    EXPECT_EQ(run("spc", "").exit_code, 2);
    EXPECT_FALSE(exists(scratch.tmp("intread.tmp")));
}

TEST_F(Jobs, AnInterfaceWithoutAMarkerIsOnlyAnnounced) {
    store({"1 a.frv 0.0 2 12 0 x 1", tstigs()});
    // Interface 12 has a pending job, so "int.ok" is written, but no "int.12" comes with it.
    EXPECT_EQ(scan(), "int.ok ");
}

TEST_F(Jobs, ARequestWithoutAJobEndsSilently) {
    tstuni();
    const Outcome outcome = run_batch("spc");
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, "");
    // The request is used up even though the only job waiting is for another interface.
    EXPECT_FALSE(exists(scratch.tmp("int.tmp")));
}

TEST_F(Jobs, StayPendingAfterAFailure) {
    store({"1 out 0.0 2 4 0 in 1"});
    const std::string whole = data_file("saddle.uni");
    EXPECT_THAT(run_batch("uni").err, HasSubstr("cannot be opened"));

    // Cuts the input in front of a point, in the middle of a record.
    write_file("in", whole.substr(0, whole.find("     (10.,10.")));
    EXPECT_THAT(run_batch("uni").err, HasSubstr("the file ends"));

    std::string many;
    // Fifty copies make the output outgrow the limit of 10000 bytes set below.
    for (int i = 0; i < 50; ++i) many += whole;
    write_file("in", many);
    EXPECT_THAT(run_batch("uni", {.file_size_limit = 10000}).err, HasSubstr("write"));
    // The last field is still 1 after the three failures, so the job can be tried again.
    EXPECT_THAT(entries(), ElementsAre("1 out 0.0 2 4 0 in 1"));
}

TEST_F(Jobs, AnAnswerIsFoundByItsWholeKeyword) {
    write_file(scratch.tmp("intread.tmp"), "TYPES C\r\nTYPE   S\r\nSELECT\r\n");
    // "TYPES" stands first and begins with the same letters, so a match on the prefix alone would
    // give "C". A keyword without a value gives an empty string, and one that is missing gives
    // none.
    EXPECT_EQ(litrep("TYPE"), "S");
    EXPECT_EQ(litrep("SELECT"), "");
    EXPECT_EQ(litrep("SURFIN"), std::nullopt);
}

class Menu : public Conversion {
protected:
    // The blanks around labels and commands are there to be trimmed: the test below expects "IGES"
    // and "step_in" without them.
    void SetUp() override { write_file(menu_file, "  IGES%iges_in\nSTEP% step_in \n"); }

    const std::string menu_file = scratch.home("config/frvint.lis");
};

TEST_F(Menu, AsksUntilAnEntryIsChosen) {
    const Outcome outcome = run("mnu", "3\n1.0\n-1\na\n2\n");

    std::string expected =
        "          \n          \n    \n         CAD interfaces\n         --------------\n    \n"
        "         1 : IGES\n         2 : STEP\n         0 : Quit\n   \n Your choice:";
    // The answers 3, 1.0, -1 and a are each refused. Every refusal moves up a line, wipes it with
    // 44 blanks, moves up again and repeats the question.
    for (int i = 0; i < 4; ++i) {
        expected += cursor_up + std::string(44, ' ') + "\n" + cursor_up + " Your choice:";
    }
    EXPECT_EQ(outcome.out, expected);
    EXPECT_EQ(read_file("inttrav.prc"), "frvclear\nfrvcall step_in\n");

    // Both 0 and an empty line quit, which leaves a procedure that calls nothing.
    for (const std::string_view no_choice : {"0\n", "\n"}) {
        run("mnu", no_choice);
        EXPECT_EQ(read_file("inttrav.prc"), "frvclear\n");
    }
}

TEST_F(Menu, AFailureLeavesNoProcedure) {
    // Neither answer names one of the two entries, and the console input ends when the question
    // comes again.
    for (const std::string_view answers : {"1a\n", "9\n"}) {
        // An old procedure left in place would pass for the choice of this run.
        write_file("inttrav.prc", "old");
        EXPECT_EQ(run("mnu", answers).exit_code, 2);
        EXPECT_FALSE(exists("inttrav.prc"));
    }
    // The second line lacks its "%", which spoils the whole menu although the entry chosen is
    // sound.
    write_file(menu_file, "IGES%iges_in\nSTEP\n");
    EXPECT_THAT(run("mnu", "1\n").out, EndsWith("label%command.\n"));
    EXPECT_FALSE(exists("inttrav.prc"));
}

TEST_F(Menu, FallsBackOnTheMenuOfTheLanguageThenOnNone) {
    kit::remove(menu_file);
    // With no menu file at all, 1 names no entry and is refused; 0 then quits.
    run("mnu", "1\n0\n");
    EXPECT_EQ(read_file("inttrav.prc"), "frvclear\n");

    std::string long_menu;
    // Makes commands of up to 52 characters, and 25 entries, to show that neither a long command
    // nor a late entry is lost.
    const std::string command(50, 'c');
    for (int i = 1; i <= 25; ++i) long_menu += "entry%" + command + std::to_string(i) + "\n";
    write_file(scratch.home("text/frvint.eng"), long_menu);
    run("mnu", "25\n");
    EXPECT_EQ(read_file("inttrav.prc"), "frvclear\nfrvcall " + command + "25\n");
}

using InstalledMenu = Conversion;

// Writes no menu of its own, unlike `Menu`, so the entries are those already in place.
TEST_F(InstalledMenu, ListsTheTranslators) {
    EXPECT_THAT(run("mnu", "9\n").out, HasSubstr(" 9 : ASCII STL\n"));
    EXPECT_EQ(read_file("inttrav.prc"), "frvclear\nfrvcall int_stl\n");
}

}  // namespace
}  // namespace fravel::cadconv
