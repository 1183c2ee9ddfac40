/*
 * Checks how the zone's unit, scale and gap reach the tool data, then the parameter files, safety
 * heights and location files built around them. Reading tool parameters applies gap and scale to
 * the lengths, and writing them undoes both. A process keeps the first unit and scale it reads, so
 * tests that need several values ask a forked child each time, and the others set the scale before
 * their first read. Forking also catches the failures that end the process; other failures throw
 * or return a code.
 */
#include <limits>

#include <gmock/gmock.h>

#include "foundation/workzone/journal.hpp"
#include "foundation/workzone/zone.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "support/tool/liunite.hpp"
#include "support/tool/outildat.hpp"
#include "support/tool/outilres.hpp"
#include "support/tool/zsecu.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/tool_files.hpp"

namespace fravel::support {
namespace {

using namespace foundation;
using namespace kit;
using namespace testing;

class Tool : public Test {
protected:
    static void set_scale(float scale) {
        const auto old = zone_get_ec(from_start);
        // An existing record is overwritten by its number, so repeated calls leave one scale in
        // the zone. ASSERT_TRUE returns only from this helper, which must therefore be void; the
        // calling test goes on.
        ASSERT_TRUE(zone_put_ec(old ? old->number : append_record, scale));
    }

    /// The unit and the scale that a run finds now. It keeps the first it reads, so this one must
    /// not have read them.
    [[nodiscard]] std::string units_of_a_new_run() const {
        return scratch
            .run_forked([] {
                // Whatever liunite keeps dies with the child, so the parent can change the
                // settings and ask again.
                const ZoneUnits units = liunite();
                platform::console_list(static_cast<int>(units.unit), units.scale);
            })
            .out;
    }

    Scratch scratch;
    // Must stay declared after scratch, since members are initialised in the order of their
    // declaration.
    const std::string current = scratch.tmp("outil.par");
};

TEST_F(Tool, OnlyTheWordInchSelectsInches) {
    EXPECT_EQ(units_of_a_new_run(), " 1 1.0\n");
    for (const std::string word : {"inch", "inches", "INCH"}) {
        set_variable("FRVUNITS", word);
        EXPECT_EQ(units_of_a_new_run(), word == "inch" ? " 2 1.0\n" : " 1 1.0\n");
    }
    EXPECT_FLOAT_EQ(facaff({LengthUnit::inches, 2}), 1 / 50.8F);
}

TEST_F(Tool, ScaleAndGapHaveDefaults) {
    EXPECT_EQ(ligap(), 0);
    // Zero and negative scales are read as 1 instead of being refused; a usable one such as 2.5 is
    // kept.
    for (const auto& [scale, found] :
         {std::pair{0.0F, " 1 1.0\n"}, {-2.0F, " 1 1.0\n"}, {2.5F, " 1 2.5\n"}}) {
        set_scale(scale);
        EXPECT_EQ(units_of_a_new_run(), found) << scale;
    }
    EXPECT_EQ(ligap(), 0);
}

TEST_F(Tool, AScaleThatNoPartHasIsFatal) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.00099 and 1000.1 lie just outside the range, whose ends are accepted below. NaN compares
    // false with both bounds, so a check for "too small or too large" alone would let it through.
    for (const float scale : {1e-30F, 1e-40F, 0.00099F, 1000.1F, 1e30F, nan}) {
        set_scale(scale);
        EXPECT_THAT(units_of_a_new_run(),
                    HasSubstr("Absurd scale factor " + platform::format_text("%g", scale) +
                              " in zone.inf: it must lie between 0.001 and 1000"))
            << scale;
    }
    for (const auto& [scale, found] : {std::pair{0.001F, " 1 0.001\n"}, {1000.0F, " 1 1000.0\n"}}) {
        set_scale(scale);
        EXPECT_EQ(units_of_a_new_run(), found) << scale;
    }
}

TEST_F(Tool, ARunKeepsTheUnitAndTheScaleItFoundFirst) {
    set_scale(2);
    EXPECT_EQ(echzon(), 2);
    set_scale(3);
    set_variable("FRVUNITS", "inch");
    EXPECT_EQ(echzon(), 2);
    EXPECT_EQ(iunite(), LengthUnit::millimetres);

    write_tool_parameters(current, {{3, 1}});
    // The stored 1 comes back as 1 * 2, not 1 * 3: the file is read with the scale that was kept.
    EXPECT_EQ(lioutc().p(3), 2);
}

TEST_F(Tool, TheGapIsRewrittenInPlace) {
    ecgap(9);
    ecgap(1.5F);
    EXPECT_EQ(ligap(), 1.5F);
    EXPECT_EQ(zone_get_code(from_start, 31)->value, "     1.500                 gap");

    // Record 1 is the gap's, the only one this test has written. Text without a number must throw,
    // because the default of 0 is meant for a missing record.
    ASSERT_TRUE(zone_put_code(1, 31, "wide"));
    EXPECT_THROW((void)ligap(), platform::IoError);
}

TEST_F(Tool, ADamagedZoneFileIsFatalRatherThanScaleOne) {
    ecgap(1);
    set_scale(2);
    const std::string sound = read_file(scratch.zone("zone.inf"));
    for (const std::string& damaged : {std::string(300, 'x'), sound.substr(0, sound.size() - 3)}) {
        write_file(scratch.zone("zone.inf"), damaged);
        EXPECT_THAT(scratch.run_forked([] { (void)echzon(); }).out,
                    HasSubstr("Cannot read zone.inf"));
        // A failed read must leave the damaged file as it was.
        EXPECT_EQ(read_file(scratch.zone("zone.inf")), damaged);
    }
    write_file(scratch.zone("zone.inf"), std::string(300, 'x'));
    EXPECT_THAT(scratch.run_forked([] { (void)ligap(); }).out, HasSubstr("Cannot read zone.inf"));
}

TEST_F(Tool, LengthsAreScaledAfterTheGapIsAddedAndConvertedBack) {
    set_scale(2);
    ecgap(0.5F);
    ToolParameters threes;
    // One value everywhere lets the result tell the treatment: a length becomes 3 * 2 = 6, a text
    // number 0, and the rest stay 3. Number 10 takes the gap first, (3 + 0.5) * 2 = 7; scaling
    // before adding would give 6.5.
    for (int number = 1; number <= tool_parameter_count; ++number) threes[number] = 3;
    write_tool_parameters(current, threes);

    const ToolData tool = lioutc();
    const auto within = [](int number, std::vector<std::pair<int, int>> ranges) {
        return std::ranges::any_of(
            ranges, [&](auto range) { return number >= range.first && number <= range.second; });
    };
    for (int n = 1; n <= tool_parameter_count; ++n) {
        const bool text = within(n, {{61, 69}, {81, 90}, {131, 140}});
        const bool length = within(n, {{3, 7},
                                       {9, 20},
                                       {36, 38},
                                       {41, 41},
                                       {43, 43},
                                       {48, 49},
                                       {56, 56},
                                       {58, 59},
                                       {71, 72},
                                       {75, 75},
                                       {79, 79},
                                       {91, 95},
                                       {102, 105},
                                       {108, 111}});
        EXPECT_EQ(tool.p(n), n == 10 ? 7 : length ? 6 : text ? 0 : 3) << n;
    }

    // Writing reverses the order, 7 / 2 - 0.5 = 3, so both files hold the same raw values.
    ASSERT_EQ(ecouti(20012, tool), WF_OK);
    EXPECT_EQ(lipnom("$FRVZONE/outil12.2.par"), lipar(0));
}

TEST_F(Tool, TheFileHasItsLayoutAndReadsBack) {
    set_variable("FRVLANG", "xx");
    write_file(scratch.home("text/texte.xx"),
               std::string(196, '\n') + "Plain label\nDotted label . . . . :\n");
    ToolData tool;
    tool.p(1) = 1;
    tool.p(2) = -12.5F;
    tool.p(80) = 2.5e9F;
    tool.t(61) = " part: left";
    ASSERT_EQ(ecoutc(tool), WF_OK);

    const std::string image = read_file(current);
    EXPECT_THAT(image, StartsWith("       1.00000   :   1 Plain label\r\n"
                                  "     -12.50000   :   2 Dotted label .\r\n"
                                  "       0.00000   :   3\r\n"));
    EXPECT_THAT(image, HasSubstr("\r\n       3.00000   :  44\r\n"));
    EXPECT_THAT(image, HasSubstr("\r\n 61 : part: left\r\n 62 :\r\n"));
    EXPECT_THAT(image, EndsWith("\r\n140 :\r\n"));

    // The file holds 3 for parameter 44 although the tool left it unset, so the expected data must
    // follow before the comparison.
    tool.p(44) = 3;
    EXPECT_EQ(lioutc(), tool);
}

TEST_F(Tool, OnlyAMissingEmptyMalformedOrCutFileHasNoData) {
    EXPECT_FALSE(lioutc().has_data());
    write_tool_parameters(current, {{3, 25}});
    const std::string whole = read_file(current);
    // Ending after any complete line is accepted, even with parameters left out. Ending inside a
    // line is not: an unended 2.5 could be the start of a longer number. An empty line is allowed,
    // but a number beyond the range of float or an overlong line is not.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {"1\nletters\n", false},
        {"1\n1e50\n", false},
        {"1\n" + std::string(2000, ' ') + "\n", false},
        {"1\n\n  2.5\n", true},
        {"1\n\n  2.5", false},
        {whole.substr(0, whole.find('\n', 100) + 1), true},
        {whole.substr(0, whole.find('\n', 100) - 1), false},
        {whole.substr(0, whole.size() - 2), false},
    };
    for (const auto& [image, has_data] : cases) {
        write_file(current, image);
        EXPECT_EQ(lioutc().has_data(), has_data) << image;
    }

    // The 60 newlines put the last line at 61, a text parameter; a line laid out as a number there
    // reads as empty text.
    write_file(current, "1" + std::string(60, '\n') + "       0.00000   :  61\n");
    EXPECT_EQ(lioutc().t(61), "");
}

TEST_F(Tool, FailuresToWriteTheParametersAreNotHidden) {
    EXPECT_EQ(ecpnom("$TMP/no/outil.par", {}), WF_NOCREATE);
    EXPECT_EQ(scratch.run_forked([] { (void)ecpar(0, {}); }, {.file_size_limit = 1000}).exit_code,
              2);
}

TEST_F(Tool, TheSafetyHeightMovesFromItsFileIntoTheJournal) {
    EXPECT_EQ(zsecu(7), std::nullopt);
    write_file(scratch.zone("outil7.zma"), " 52.25\n");
    // 20007 leads to the same height as 7. The first run warns and copies the height into the
    // journal with its source; the second finds it there and prints the height alone.
    const auto ask = [] { platform::console_list(zsecu(20007).value()); };

    EXPECT_THAT(scratch.run_forked(ask).out,
                HasSubstr("  !!! attention vous utilisez outil.zma !!!" +
                          scratch.zone("outil7.zma") + "\n"));
    EXPECT_EQ(jrn_get_code(7, from_start, 41)->value, " 52.25   outil.zma");
    EXPECT_EQ(scratch.run_forked(ask).out, " 52.25\n");

    EXPECT_TRUE(eczsec(7, -0.1F));
    EXPECT_EQ(zsecu(7), -0.1F);

    write_file(scratch.zone("outil8.zma"), " 3e6\n");
    EXPECT_THROW((void)zsecu(8), platform::IoError);
    // Writing accepts a height that reading refuses, so the range is checked on the way in from
    // the journal as well as from the file.
    EXPECT_TRUE(eczsec(8, 3e6F));
    EXPECT_THROW((void)zsecu(8), platform::IoError);
}

TEST_F(Tool, LocationFilesHaveTheirLayoutAndReadBack) {
    // Coordinates of 99999 and -10000 turn their whole line to two decimals. 123456 keeps three
    // and, like the code 1234567, widens its field, with a blank still before it so that the line
    // can be split again.
    const std::vector<CutterLocation> locations = {
        {{1, 2, 3}, 4}, {{0, 0, 99999}, 0}, {{-10000, 0, 5}, 1}, {{1, 123456, 3}, 1234567}};
    platform::TextWriter writer = creres(5, {2.5F, 17});
    for (const CutterLocation& location : locations) ecores(writer, location);
    // The text must be complete on disk before it is compared and reopened.
    writer.close();
    EXPECT_THAT(
        lines_of(read_file(scratch.zone("outil5.res"))),
        ElementsAre("      2.50        17", "     1.000     2.000     3.000     4",
                    "      0.00      0.00  99999.00     0", " -10000.00      0.00      5.00     1",
                    "     1.000 123456.000     3.000 1234567"));

    std::optional<OpenResultFile> reader = ouvres(5);
    EXPECT_THAT(reader.value().header, FieldsAre(2.5F, 17));
    for (const CutterLocation& location : locations) {
        EXPECT_THAT(lipres(reader->file), Optional(FieldsAre(location.point, location.code)));
    }
    EXPECT_FALSE(lipres(reader->file));
    EXPECT_FALSE(ouvres(6));
}

TEST_F(Tool, ADamagedLocationIsAnErrorRatherThanTheEndOfTheToolpath) {
    for (const char* damage : {"1 2 x 4", "1 2 3e7 4"}) {
        write_file(scratch.zone("outil5.res"), std::string("0 0\n1 2 3 4\n") + damage + "\n");
        std::optional<OpenResultFile> reader = ouvres(5);
        // The sound first location must still be delivered; only the damaged line after it throws,
        // where an empty result would pass for the end.
        EXPECT_TRUE(lipres(reader.value().file));
        EXPECT_THROW((void)lipres(reader->file), platform::IoError) << damage;
    }
}

TEST_F(Tool, AFullDiskStopsTheWriterOfLocations) {
    const Outcome outcome = scratch.run_forked(
        [] {
            platform::TextWriter writer = creres(5, {});
            // A location takes at least 36 characters, so 10000 of them exceed the limit of 1000
            // bytes several hundred times.
            for (int i = 0; i < 10000; ++i) ecores(writer, {});
        },
        {.file_size_limit = 1000});
    EXPECT_THAT(outcome.out, HasSubstr("Error writing to file on unit"));
}

}  // namespace
}  // namespace fravel::support
