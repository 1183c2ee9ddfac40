/*
 * Tests the readers of holder files and the numbered units of FormFiles with small texts written
 * to a scratch directory. The holder tests write outil7.hld through file_of and read it back by
 * path or by the number 7, checking which texts are accepted and how sizes are scaled. The unit
 * tests check record access, the choice of a unit, and the code and message of each misuse.
 */
#include "tests/kit/files.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/console.hpp"
#include "programs/holder/files/formfile.hpp"
#include "programs/holder/files/gethold.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::holder {
namespace {

using testing::ElementsAre;

class HolderFiles : public testing::Test {
protected:
    // Each call writes to the same path, so only the latest text can be read back.
    std::string file_of(std::string_view text) {
        kit::write_file(scratch.zone("outil7.hld"), text);
        return scratch.zone("outil7.hld");
    }

    kit::Scratch scratch;
};

TEST_F(HolderFiles, ACylinderNeedsTwoPositiveSizes) {
    file_of("a chuck\r\n#7 ignored\r\n  #2 12.5\t40 mm\r\n");
    EXPECT_EQ(gethold_type_n(7), HolderType::cylinder);
    // The second argument scales the sizes: 12.5 becomes 25 and 40 becomes 80.
    EXPECT_EQ(gethold_cylinder_n(7, 2).value().radius, 25);
    EXPECT_EQ(gethold_cylinder_n(7, 2).value().length, 80);
    EXPECT_EQ(gethold_path(7, ".hld"), scratch.zone("outil7.hld"));

    for (const char* text : {"#2 12.5\n40\n", "#2 0 40\n", "#2 5 -1\n", "#2 nan 4\n", "#2 1e7 4\n",
                             "#comment\n#2 12.5 40\n"}) {
        // The type is recognised even where the sizes are refused, so a caller must check both.
        EXPECT_EQ(gethold_type(file_of(text)), HolderType::cylinder) << text;
        EXPECT_FALSE(gethold_cylinder(file_of(text), 1)) << text;
    }
    EXPECT_FALSE(gethold_type(file_of("#3 1 2\n")));
    EXPECT_FALSE(gethold_type_n(8));
}

TEST_F(HolderFiles, AProfileBeginsAtTheOriginAndMustBeWhole) {
    const struct {
        const char* text;
        // The height of the first point is taken off the others and the scale applied: 60 becomes
        // (60 - 5) * 2 = 110. A first x of 0.0004 becomes 0 without shifting the rest, as 4 still
        // gives 8.
        std::optional<Profile> profile;
    } cases[] = {
        {"#note\n#1 3\n0 5\n10 5\n10 60\n", Profile{{0, 0}, {20, 0}, {20, 110}}},
        {"#1 2\n0.0004 0\n+4 1e1\nrest\n", Profile{{0, 0}, {8, 20}}},
        {"#1 3\n0 0\n10\n10 60\n", std::nullopt},
        {"#1 2000000000\n0 0\n", std::nullopt},
        {"#1 0\n", std::nullopt},
        {"#-1\n#1 1\n0 0\n", std::nullopt},
    };
    for (const auto& [text, profile] : cases) {
        file_of(text);
        EXPECT_EQ(gethold_pairs_n(7, 2), profile) << text;
        EXPECT_EQ(gethold_profile_n(7, 2).has_value(), profile.has_value()) << text;
    }
    // The repeated 10 counts, and the drop to 8 ends the profile.
    EXPECT_EQ(profile_length(std::vector<float>{0, 10, 10, 8}), 3U);
}

TEST_F(HolderFiles, RecordsAreReadInAnyOrder) {
    FormFiles files;
    const std::string name = file_of("1.5 10,a\r\n2.5 20,b\r\n3.5 xx,c\r\n4.5\t40 d");
    ASSERT_EQ(files.Opendf(3, name, "%f %4d%% %s"), DF_OK);
    // A record's length includes its line end: eight characters and \r\n make 10.
    EXPECT_EQ(files.Rlendf(3), 10);
    EXPECT_THAT(files.Readdf(3, 4).values, ElementsAre(4.5, 40, std::string("d")));
    EXPECT_THAT(files.Readdf(3, 2).values, ElementsAre(2.5, 20, std::string("b")));
    // The values before an unreadable field are kept.
    EXPECT_THAT(files.Readdf(3, 3).values, ElementsAre(3.5));

    // Unit 3 must be closed first, or the loop would find it taken when its turn comes.
    EXPECT_EQ(files.Closedf(3), DF_OK);
    for (int unit = 0; unit < 10; ++unit) {
        ASSERT_EQ(files.Unitdf(), unit);
        ASSERT_EQ(files.Opendf(unit, name, "%f%d%s"), DF_OK);
    }
    EXPECT_EQ(files.Unitdf(), -1);
}

TEST_F(HolderFiles, EachMisuseOfAUnitHasItsCodeAndMessage) {
    kit::write_file("two", "1 2\n3 4\n");
    kit::write_file("one", "1 2\n");
    const kit::Outcome outcome = scratch.run_forked([] {
        FormFiles files;
        // Elements in braces are evaluated in order, and later calls rely on it: the fifth opens
        // unit 0, which the sixth finds busy and the next two read.
        const int codes[] = {files.Opendf(10, "two", "%d%d"),
                             files.Opendf(0, "none", "%d"),
                             files.Opendf(0, "two", "%d"),
                             files.Opendf(0, "one", "%d%d"),
                             files.Opendf(0, "two", "%d%d"),
                             files.Opendf(0, "two", "%d%d"),
                             files.Readdf(0, 0).status,
                             files.Readdf(0, 3).status,
                             files.Readdf(1, 1).status,
                             files.Rlendf(-1),
                             files.Closedf(10)};
        // The codes are printed without separators after all the messages, so -70 in the expected
        // text is -7 followed by the 0 of the one success.
        for (const int code : codes) platform::console_write(std::to_string(code));
    });
    EXPECT_EQ(outcome.out,
              "Opendf: invalid logical unit 10\n"
              "Opendf: problem openning none\n"
              "Opendf: error reading file two, can't read %d in 1 2\n\n"
              "Opendf: file one read error\n"
              "Opendf: logical unit 0 is busy\n"
              "Readdf: Cannot acces record #0 on unit #0\n"
              "Readdf: Cannot read record #3 on unit #0\n"
              "Readdf: Unit 1 is not opened\n"
              "Rlendf: invalid logical unit: -1\n"
              "Closedf: invalid logical unit 10\n"
              "-4-2-3-70-1-6-7-5-4-4");
}

}  // namespace
}  // namespace fravel::holder
