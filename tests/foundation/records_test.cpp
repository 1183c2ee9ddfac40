/*
 * Checks the binary record files, sequential and direct, against images built by Images, and the
 * typed layer that reads and writes whole records by number. Most tests write an image or create
 * the file, work on it through a Unit and compare the bytes after closing, since the header and
 * the last record are complete only then. A put or get reports its failure through the error of
 * the unit, which the test reads afterwards. Damaged files, full disks and units left open are
 * covered as well, the last two in forked children.
 */
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/records/fichbin.hpp"
#include "foundation/records/rw_seq.hpp"
#include "platform/io/stop.hpp"
#include "platform/os/filesystem.hpp"
#include "tests/foundation/record_images.hpp"
#include "tests/foundation/reports.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::foundation {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

constexpr std::array both_orders = {Images{.big_endian = false}, Images{.big_endian = true}};
constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();

// The tests work on a file named "file" in a scratch directory. The open helpers take success for
// granted; a test that expects a refusal calls the fb_open functions itself.
class RecordFiles : public testing::Test {
protected:
    static Unit sequential(OpenMode mode) { return *fb_open_seq("file", mode); }
    static Unit direct(OpenMode mode, std::string_view format) {
        return *fb_open_direct("file", mode, format);
    }

    /// The first record of a sequential file that holds just it.
    static Unit reading(const Images& images, std::string_view format, const std::string& data) {
        kit::write_file("file", images.sequential({images.record(format, data)}));
        Unit unit = sequential(OpenMode::read);
        EXPECT_EQ(fb_read_next(unit), WF_OK);
        return unit;
    }

    // Closing comes first because it completes the last record and the header.
    static std::string closed_image(Unit& unit) {
        EXPECT_EQ(fb_close(unit), WF_OK);
        return kit::read_file("file");
    }

    kit::Scratch scratch;
};

// What put_every_type has to leave in the record: one token per run of equal types, with a count
// of three digits.
constexpr std::string_view every_type = "002L 003C 001W 002I 005R 001D 001S ";

// The literal needs its s suffix, since a plain one would end at the zero byte that stands for
// false. The string at the end carries its length, 4, in one byte.
std::string data_of_every_type(const Images& images) {
    return "\1\0abc"s + images.numbers(std::int16_t{-2}, 1, 70000, 1.F, 2.F, 3.F, 4.F, 5.F, 0.1) +
           "\4text";
}

// Mixes single and array puts of the same type: three single reals and an array of two have to
// merge into 005R. The blanks after the text are not stored.
void put_every_type(Unit& unit) {
    fb_put_l(unit, true);
    fb_put_ln(unit, std::array{false});
    fb_put_c(unit, 'a');
    fb_put_cn(unit, "bc");
    fb_put_w(unit, -2);
    fb_put_in(unit, std::array{1, 70000});
    for (const float value : {1.F, 2.F, 3.F}) fb_put_r(unit, value);
    fb_put_rn(unit, std::array{4.F, 5.F});
    fb_put_d(unit, 0.1);
    fb_put_s(unit, "text   ");
}

// The images that the other tests build, pinned to bytes written out one by one.
TEST_F(RecordFiles, BytesAreThoseOfTheLayout) {
    Unit unit = direct(OpenMode::create, "12R");
    ASSERT_EQ(fb_write_next(unit), WF_OK);
    fb_put_r(unit, 1);
    const std::string image = closed_image(unit);
    // The header takes 160 bytes, the format with its zero byte 6 and record zero 128, which makes
    // 294; twelve reals add 48.
    ASSERT_EQ(image.size(), 294 + 48);
    EXPECT_EQ(image.substr(0, 24), "FRVL\xff\xff\xff\xff\x56\x01\0\0\xa6\0\0\0\x01\0\0\0\0\0\0\0"s);
    // The literal is split because a zero escape followed by the digits 01 would be read as a
    // single character.
    EXPECT_EQ(image.substr(152, 14),
              "\x01\x01\0\x01\0\0\0\0"
              "012R \0"s);
    // The first real is the 1 that was put, and the second, never put, holds the pattern for an
    // undefined value.
    EXPECT_EQ(image.substr(294, 8), "\0\0\x80\x3f\xff\xff\x7f\x7f"s);

    const std::string big_endian = "LVRF\xff\xff\xff\xff\0\0\0\xa0\0\0\0\xa0\0\0\0\x01\0\0\0\0"s +
                                   std::string(128, '\0') + "\x01\x01\x01\x01\0\0\0\0"s +
                                   "\0\x0a\0\0"
                                   "001I \0"
                                   "\0\0\0\x01"s;
    kit::write_file("file", big_endian);
    unit = sequential(OpenMode::update);
    // A file opened for update stands behind its last record, so there is nothing to read next and
    // a write appends.
    ASSERT_EQ(fb_read_next(unit), WF_NOTFOUND);
    ASSERT_EQ(fb_write_next(unit), WF_OK);
    fb_put_i(unit, 2);
    EXPECT_EQ(closed_image(unit).substr(16, 4), "\0\0\0\x02"s);
    // The new record has 10 bytes, 6 of format and 4 of data, and repeats the length of the one
    // before it. Both numbers follow the byte order of the file.
    EXPECT_EQ(kit::read_file("file").substr(big_endian.size()),
              "\0\x0a\0\x0a"
              "001I \0"
              "\0\0\0\x02"s);

    unit = sequential(OpenMode::read);
    ASSERT_EQ(fb_read_next(unit), WF_OK);
    EXPECT_EQ(fb_get_i(unit), 1);
}

TEST_F(RecordFiles, NewSequentialFileMatchesItsImage) {
    Unit unit = sequential(OpenMode::create);
    ASSERT_EQ(fb_write_next(unit), WF_OK);
    put_every_type(unit);
    // Starting a second record completes the first; with no puts it is stored with an empty format
    // and no data.
    ASSERT_EQ(fb_write_next(unit), WF_OK);
    EXPECT_EQ(fb_read_next(unit), WF_NOTFOUND);

    const Images images;
    EXPECT_EQ(closed_image(unit),
              images.sequential(
                  {images.record(every_type, data_of_every_type(images)), images.record("", "")}));
}

TEST_F(RecordFiles, SequentialFileIsContinuedAndReadInItsOwnOrderAndMode) {
    // The four pairs cover both byte orders, with and without stored formats.
    for (const Images images : {Images{false, true}, {true, true}, {false, false}, {true, false}}) {
        const std::string first = images.record("001I ", images.numbers(7));
        kit::write_file("file", images.sequential({first}));
        Unit unit = sequential(OpenMode::update);
        ASSERT_EQ(fb_write_next(unit), WF_OK);
        put_every_type(unit);
        EXPECT_EQ(
            closed_image(unit),
            images.sequential({first, images.record(every_type, data_of_every_type(images))}));

        unit = sequential(OpenMode::read);
        EXPECT_EQ(unit.is_swapped(), images.big_endian);
        ASSERT_EQ(fb_read_next(unit), WF_OK);
        EXPECT_EQ(fb_get_i(unit), 7);
        ASSERT_EQ(fb_read_next(unit), WF_OK);
        // Without a stored format the unit has nothing to check the gets against, so the reader
        // itself must know the types.
        EXPECT_EQ(unit.format().text(), images.debug ? every_type : "");
        std::array<bool, 2> logicals{};
        std::array<char, 3> characters{};
        std::array<std::int32_t, 2> integers{};
        std::array<float, 4> reals{};
        fb_get_ln(unit, logicals);
        fb_get_cn(unit, characters);
        EXPECT_EQ(fb_get_w(unit), -2);
        fb_get_in(unit, integers);
        // A run may be read in other portions than it was written: here one real and then four out
        // of the same five.
        EXPECT_EQ(fb_get_r(unit), 1);
        fb_get_rn(unit, reals);
        EXPECT_EQ(fb_get_d(unit), 0.1);
        EXPECT_EQ(fb_get_s(unit), "text");
        EXPECT_THAT(logicals, ElementsAre(true, false));
        EXPECT_THAT(characters, ElementsAre('a', 'b', 'c'));
        EXPECT_THAT(integers, ElementsAre(1, 70000));
        EXPECT_THAT(reals, ElementsAre(2, 3, 4, 5));
        EXPECT_EQ(fb_read_next(unit), WF_NOTFOUND);
        // Reaching the end of the file is an answer and not an error of the unit, unlike a get
        // beyond the end of a record.
        EXPECT_EQ(unit.error(), WF_OK);

        EXPECT_EQ(fb_get_c(unit), 0);
        EXPECT_EQ(unit.error(), WF_PASTEND);
    }
}

TEST_F(RecordFiles, FailedGetTakesNothingAndIsReportedAgain) {
    const Images images;
    const std::string record = images.record("002I ", images.numbers(1, 2));
    kit::write_file("file", images.sequential({record, record}));
    Unit unit = sequential(OpenMode::read);
    ASSERT_EQ(fb_read_next(unit), WF_OK);

    std::array<std::int32_t, 3> too_many{};
    // Three integers are asked for where two are stored, so nothing is taken and the first integer
    // is still next in line.
    fb_get_in(unit, too_many);
    EXPECT_EQ(unit.error(), WF_BADTYPE);
    EXPECT_EQ(fb_get_r(unit), 0);
    EXPECT_EQ(fb_get_i(unit), 1);

    // Reports the failure from the record before, yet moves on: staying there would have given 2,
    // the second integer.
    EXPECT_EQ(fb_read_next(unit), WF_BADTYPE);
    EXPECT_EQ(fb_get_i(unit), 1);
}

TEST_F(RecordFiles, CountedStringIsPaddedOrCutToItsField) {
    // Two strings of 3 and 6 characters, read into a field of 5. The longer one is cut but
    // consumed whole, so the character after it is read correctly.
    Unit unit = reading({}, "002S 001C ", "\3abc\6abcdef!");
    std::string field(5, '?');
    fb_get_s(unit, field);
    EXPECT_EQ(field, "abc  ");
    EXPECT_EQ(unit.error(), WF_OK);
    fb_get_s(unit, field);
    EXPECT_EQ(field, "abcde");
    EXPECT_EQ(unit.error(), WF_TOOSMALL);
    EXPECT_EQ(fb_get_c(unit), '!');
}

TEST_F(RecordFiles, RecordThatCannotBeDescribedIsRefused) {
    // Alternates integers and characters, so each put begins a new run and needs a token of its
    // own.
    const auto runs = [](int count) {
        return [count](Unit& unit) {
            for (int i = 0; i < count; ++i) i % 2 == 0 ? fb_put_i(unit, i) : fb_put_c(unit, 'c');
        };
    };
    // Every run has the highest count that three digits allow. Together they take 3 * (7992 +
    // 3996) = 35964 bytes, more than the 32767 that a 16-bit record length can express.
    const auto longest_runs = [](Unit& unit) {
        for (int i = 0; i < 3; ++i) {
            fb_put_dn(unit, std::vector<double>(999));
            fb_put_rn(unit, std::vector<float>(999));
        }
    };
    // Twelve runs are the limit. The thirteenth is noticed at closing, or as soon as a fourteenth
    // begins. The last two cases are refused by the put itself, so the record stays empty and the
    // file can be closed.
    const struct {
        std::function<void(Unit&)> put;
        WfError after_puts;
        WfError at_close;
    } cases[] = {
        {runs(12), WF_OK, WF_OK},
        {runs(13), WF_OK, WF_SYNTAX},
        {runs(14), WF_SYNTAX, WF_SYNTAX},
        {longest_runs, WF_OK, WF_TOOSMALL},
        {[](Unit& unit) { fb_put_cn(unit, std::string(1000, 'c')); }, WF_TOOSMALL, WF_OK},
        {[](Unit& unit) { fb_put_s(unit, std::string(256, ' ')); }, WF_TOOSMALL, WF_OK},
    };
    for (const auto& [put, after_puts, at_close] : cases) {
        Unit unit = sequential(OpenMode::create);
        ASSERT_EQ(fb_write_next(unit), WF_OK);
        put(unit);
        EXPECT_EQ(unit.error(), after_puts);
        EXPECT_EQ(fb_close(unit), at_close);
        // A close that fails leaves the unit open and the record uncounted.
        EXPECT_EQ(unit.is_open(), at_close != WF_OK);
        EXPECT_EQ(unit.header().record_count, at_close == WF_OK ? 1 : 0);
    }
}

// What a record of the types L C W I R D holds before any put. The reals are given as integers of
// the same width, so that they are swapped in the same way.
std::string undefined_record(const Images& images) {
    return "\1*"s +
           images.numbers(std::int16_t{0x7FFF}, 0x7FFFFFFF, 0x7F7FFFFF, 0x7FEFFFFFFFFFFFFFLL);
}

TEST_F(RecordFiles, DirectFileMatchesItsImageInBothOrders) {
    constexpr std::string_view stored = "001L 001C 001W 001I 001R 001D ";
    for (const Images& images : both_orders) {
        const std::string undefined = undefined_record(images);
        kit::remove("file");
        // Opening a missing direct file for update creates it unswapped; a big-endian one has to
        // be there beforehand.
        if (images.big_endian) kit::write_file("file", images.direct(stored, undefined, {}));
        Unit unit = direct(OpenMode::update, "L,C W I R,D");

        // Writing record 4 first makes the file fill records 1 to 3 with undefined values.
        ASSERT_EQ(fb_write_rec(unit, 4), WF_OK);
        fb_put_l(unit, false);
        ASSERT_EQ(fb_write_rec(unit, 0), WF_OK);
        fb_put_i(unit, 42);
        // After record zero, the next record is number 1, which already exists and is written
        // over.
        ASSERT_EQ(fb_write_next(unit), WF_OK);
        fb_put_l(unit, false);
        fb_put_c(unit, 'c');
        fb_put_w(unit, 3);
        // Fields that were not put keep their undefined values: record 1 from its fifth byte on,
        // record 4 from its second.
        EXPECT_EQ(closed_image(unit),
                  images.direct(stored, images.numbers(42) + undefined.substr(4),
                                {"\0c"s + images.numbers(std::int16_t{3}) + undefined.substr(4),
                                 undefined, undefined, '\0' + undefined.substr(1)}));
    }
}

TEST_F(RecordFiles, DirectRecordsAreReachedByNumberOrInTurn) {
    for (const Images& images : both_orders) {
        kit::write_file("file",
                        images.direct("002R ", images.numbers(9),
                                      {images.numbers(1.F, 2.F), images.numbers(3.F, 4.F)}));
        Unit unit = direct(OpenMode::update, "2R");
        // Right after opening, the next record to write is the one behind the last, here number 3.
        ASSERT_EQ(fb_write_next(unit), WF_OK);
        fb_put_r(unit, 5);

        ASSERT_EQ(fb_read_rec(unit, 3), WF_OK);
        EXPECT_EQ(fb_get_r(unit), 5);
        // A failed read leaves the current record and the position in it alone, so the next get
        // still finds the second real of record 3.
        for (const int missing : {4, -1}) EXPECT_EQ(fb_read_rec(unit, missing), WF_NOTFOUND);
        EXPECT_EQ(fb_get_r(unit), FB_UNDEF_R);
        EXPECT_EQ(fb_read_next(unit), WF_NOTFOUND);

        ASSERT_EQ(fb_read_rec(unit, 0), WF_OK);
        EXPECT_EQ(fb_get_i(unit), 9);
        ASSERT_EQ(fb_read_next(unit), WF_OK);
        EXPECT_EQ(fb_get_r(unit), 1);
        EXPECT_EQ(fb_close(unit), WF_OK);
    }
}

TEST_F(RecordFiles, DirectPutsAreTestedAgainstTheFormat) {
    Unit unit = direct(OpenMode::create, "2I");
    fb_put_i(unit, 1);
    EXPECT_EQ(unit.error(), WF_BADMODE);

    // Returns the error of the put made without a record, but does begin record 1, which the
    // following puts fill.
    EXPECT_EQ(fb_write_next(unit), WF_BADMODE);
    fb_put_r(unit, 1);
    EXPECT_EQ(unit.error(), WF_BADTYPE);
    fb_put_in(unit, std::array{1, 2, 3});
    EXPECT_EQ(unit.error(), WF_TOOSMALL);
    // The refused puts took no room, so two integers still fit; a third goes beyond the record.
    fb_put_in(unit, std::array{1, 2});
    fb_put_i(unit, 3);
    EXPECT_EQ(unit.error(), WF_PASTEND);

    EXPECT_EQ(fb_write_rec(unit, -1), WF_NOTFOUND);
    EXPECT_EQ(fb_write_rec(unit, largest), WF_WRITEERR);
    const Images images;
    // Neither refused record number may leave a trace: the file holds one record, and record zero
    // is undefined throughout.
    EXPECT_EQ(closed_image(unit),
              images.direct("002I ", images.numbers(largest, largest), {images.numbers(1, 2)}));
}

TEST(RecordFormats, TokensAreNormalised) {
    const auto direct = [](std::string_view tokens) {
        const Result<RecordFormat> format = parse_direct_format(tokens);
        return format ? format->text() : std::to_string(format.error());
    };
    EXPECT_EQ(direct("12R  "), "012R ");
    // Neighbouring tokens of the same type are added together.
    EXPECT_EQ(direct("3I,2I R"), "005I 001R ");
    // A token with a count of zero disappears.
    EXPECT_EQ(direct("2C0R3D"), "002C 003D ");
    // Refused are a count of four digits, a small letter, a string, a count without a type, an
    // empty format, a sum of 1000 and thirteen runs.
    for (const char* const malformed : {"0012R", "3r", "S", "3", "", "999C C", "LILILILILILIL"}) {
        EXPECT_EQ(direct(malformed), "-31") << malformed;
    }

    // This parser keeps neighbouring tokens apart, reads a count of zero as one and passes over
    // the x. Thirteen equal tokens are therefore too many here, although the direct parser would
    // merge them.
    EXPECT_EQ(*rwseq_format("C,2C S"), "001C 002C 001S ");
    EXPECT_EQ(*rwseq_format("0S 2xR"), "001S 002R ");
    EXPECT_EQ(rwseq_format("R 12").error(), WF_SYNTAX);
    EXPECT_EQ(rwseq_format("R R R R R R R R R R R R R").error(), WF_TOOSMALL);
}

TEST_F(RecordFiles, OpenRefusesWhatItCannotTrustAndLeavesIt) {
    const Images images;
    const std::string chain = images.sequential({images.record("001I ", images.numbers(1))});
    const std::string table = images.direct("001I ", "", {images.numbers(1), images.numbers(2)});
    // Each case damages one thing in a sound image, or opens a sound one in the wrong way. In the
    // last case the file stores no format, so a record size of 8 is accepted with the format C.
    const struct {
        std::string image;
        std::string format;  ///< Empty to open it as a sequential file.
        OpenMode mode;
        WfError expected;
    } cases[] = {
        {chain.substr(0, 159), "", OpenMode::read, WF_READERR},
        {"FRVX" + chain.substr(4), "", OpenMode::update, WF_BADMAGIC},
        {table, "", OpenMode::read, WF_BADMODE},
        {chain, "I", OpenMode::update, WF_BADMODE},
        {chain, "", OpenMode{4}, WF_BADMODE},
        {images.sequential({}), "", OpenMode::read, WF_READERR},
        {patched(chain, record_count_at, largest), "", OpenMode::read, WF_READERR},
        {patched(chain, record_count_at, -1), "", OpenMode::update, WF_READERR},
        {patched(chain, end_offset_at, 20), "", OpenMode::update, WF_READERR},
        {chain.substr(0, chain.size() - 1), "", OpenMode::update, WF_READERR},
        {table, "R", OpenMode::update, WF_BADTYPE},
        {patched(table, record_count_at, largest), "I", OpenMode::read, WF_READERR},
        {patched(table, header_length_at, -8), "I", OpenMode::read, WF_READERR},
        {table.substr(0, table.size() - 1), "I", OpenMode::update, WF_READERR},
        {Images{.debug = false}.direct("", "", {"12345678"}), "C", OpenMode::read, WF_OK},
    };
    for (const auto& [image, format, mode, expected] : cases) {
        kit::write_file("file", image);
        EXPECT_EQ(
            (format.empty() ? fb_open_seq("file", mode) : fb_open_direct("file", mode, format))
                .error(),
            expected);
        // A refused open must not alter the file, even for update.
        EXPECT_EQ(kit::read_file("file"), image);
        // The number of the refused unit must be free again.
        EXPECT_EQ(fb_free_unit(), 1);
    }
    // A sequential file is not created by opening it for update.
    EXPECT_EQ(fb_open_seq("missing", OpenMode::update).error(), WF_NOFILE);
    // Trailing blanks do not count towards the length: 127 characters and two blanks pass, 128
    // characters are refused.
    EXPECT_EQ(fb_open_seq(std::string(127, 'n') + "  ", OpenMode::create).error(), WF_OK);

    const Reports reports;
    const std::string too_long(128, 'n');
    EXPECT_EQ(fb_open_seq(too_long, OpenMode::create).error(), WF_BADMODE);
    EXPECT_THAT(reports.warnings, ElementsAre(too_long + " : the name is too long (error -13)"));
}

TEST_F(RecordFiles, PeekTellsHowToOpenAnyFile) {
    EXPECT_EQ(fb_peek("file").error(), WF_NOFILE);
    const std::string image = Images{.big_endian = true}.direct("003R ", "", {});
    kit::write_file("file", image);
    EXPECT_FALSE(fb_peek("file")->sequential);
    EXPECT_EQ(fb_open_direct("file", OpenMode::read, fb_peek("file")->stored_format).error(),
              WF_OK);
    // The header and the format fit into 224 bytes, but record zero would reach to 294.
    kit::write_file("file", image.substr(0, 224));
    EXPECT_EQ(fb_peek("file").error(), WF_READERR);
}

TEST_F(RecordFiles, FormatThatPromisesMoreThanItsRecordHoldsIsNotFollowed) {
    // The format asks for 999 doubles while the record holds 4 bytes.
    Unit unit = reading({}, "999D ", "1234");
    EXPECT_EQ(fb_get_d(unit), 0);
    EXPECT_EQ(unit.error(), WF_PASTEND);
    // The length byte announces 255 characters and only 3 follow. The literal is split because the
    // letters abc would otherwise belong to the hex escape.
    unit = reading({}, "001S ",
                   "\xff"
                   "abc");
    EXPECT_EQ(fb_get_s(unit), "");
    EXPECT_EQ(unit.error(), WF_PASTEND);
}

// The sanitizers are the judge here.
TEST_F(RecordFiles, DamageNeverLeadsOutsideARecord) {
    const Images images;
    const std::string record = images.record(every_type, data_of_every_type(images));
    const std::string sound = images.sequential({record, record, record});
    // A fixed seed repeats the same damage on every run.
    std::mt19937 random(1);
    for (int round = 0; round < 1000; ++round) {
        std::string image = sound;
        // Four positions are overwritten per round, in the header, the lengths, the formats or the
        // data alike.
        for (int i = 0; i < 4; ++i) image[random() % image.size()] = static_cast<char>(random());
        kit::write_file("file", image);
        Result<Unit> unit = fb_open_seq("file", OpenMode::read);
        // A refused file ends the round at once; otherwise a fourth record is asked for although
        // only three were written.
        for (int number = 1; unit && number <= 4; ++number) {
            if (!rwseq_data(*unit, number)) continue;
            const auto values = rwseq_read(*unit, number, unit->format().text());
            // A value takes at least one byte, so more values than the image has bytes would mean
            // that data was made up.
            EXPECT_LE(values.value_or({}).size(), image.size());
        }
    }
}

TEST_F(RecordFiles, UnitsAreHandedOutFromTheNewestBlock) {
    std::vector<Unit> units;
    // Open units have to keep their numbers while further ones are added, so all of them stay in
    // the vector.
    for (int number = 1; number <= 17; ++number) {
        units.push_back(*fb_open_seq(std::to_string(number), OpenMode::create));
        EXPECT_EQ(units.back().number(), number);
    }
    EXPECT_EQ(fb_open_seq("file", OpenMode::create, 3).error(), WF_ISOPEN);
    EXPECT_EQ(fb_open_seq("file", OpenMode::create, -1).error(), WF_BADUNIT);
    EXPECT_EQ(fb_close(units[2]), WF_OK);
    EXPECT_EQ(fb_close(units[2]), WF_NOTOPEN);
    EXPECT_EQ(fb_write_next(units[2]), WF_NOTOPEN);
    // Number 3 is free again, but the number offered is the one after the newest unit.
    EXPECT_EQ(fb_free_unit(), 18);
    // A number chosen by the caller may lie far beyond those in use.
    EXPECT_EQ(fb_open_seq("file", OpenMode::create, largest)->number(), largest);
}

TEST_F(RecordFiles, UnitLeftOpenIsCompletedAndMarked) {
    // The unit is left to its destructor, to fb_close_all, to fb_abort or to std::exit. The last
    // does not destroy local objects, so the file cannot depend on the destructor of the unit to
    // be completed.
    const std::function<void(Unit&)> endings[] = {
        [](Unit&) {},
        [](Unit& unit) { EXPECT_TRUE(fb_close_all() == WF_OK && !unit.is_open()); },
        [](Unit&) { fb_abort(); },
        [](Unit&) { std::exit(0); },
    };
    const Images images;
    // The same bytes as after an explicit close, but for one flag in the header.
    const std::string expected =
        patched(images.sequential({images.record("001C ", "c")}), closed_implicitly_at, true);
    for (const auto& ending : endings) {
        kit::remove("file");
        scratch.run_forked([&] {
            Unit unit = sequential(OpenMode::create);
            if (fb_write_next(unit) == WF_OK) fb_put_c(unit, 'c');
            ending(unit);
        });
        EXPECT_EQ(kit::read_file("file"), expected);
    }
    // Opening and closing the file again without a change keeps the flag.
    Unit unit = sequential(OpenMode::update);
    EXPECT_EQ(closed_image(unit), expected);
}

TEST_F(RecordFiles, FullDiskIsNeverTakenForSuccess) {
    // Record 100 would end at 294 + 100 * 12 = 1494 bytes, beyond the limit of 1000. The result is
    // dropped here so that the failure has to show later.
    const auto filled = [] {
        Unit unit = direct(OpenMode::create, "3R");
        static_cast<void>(fb_write_rec(unit, 100));
        return unit;
    };
    // Error codes are negative and exit codes are not, hence the change of sign.
    const auto close_explicitly = [&] {
        Unit unit = filled();
        throw platform::Stop{-fb_close(unit)};
    };
    EXPECT_EQ(scratch.run_forked(close_explicitly, {.file_size_limit = 1000}).exit_code,
              -WF_WRITEERR);
    // The header on disk must not count records that could not be written.
    EXPECT_EQ(direct(OpenMode::read, "3R").header().record_count, 0);
    // Without an explicit close there is nobody to return the error to, so the process itself has
    // to end with the code for failed output.
    EXPECT_EQ(scratch.run_forked(filled, {.file_size_limit = 1000}).exit_code,
              platform::IoError::exit_code);
}

TEST_F(RecordFiles, NamesAreExpandedAndOnlyListsAreSearched) {
    // Gives the expanded name, or the error number as text, so that both can be compared in one
    // way.
    const auto created = [](std::string_view name) {
        Result<Unit> unit = fb_open_direct_f(name, OpenMode::create, "R");
        return unit ? unit->name() : std::to_string(unit.error());
    };
    // The backslash becomes a slash and the trailing blanks go, but the comma stays part of the
    // name, as TMP is not a search list.
    EXPECT_EQ(created("$TMP\\a,b  "), scratch.tmp("a,b"));
    EXPECT_EQ(fb_delete_f("$TMP/a,b"), WF_OK);
    EXPECT_EQ(fb_delete_f("$TMP/a,b"), WF_NOFILE);
    EXPECT_EQ(fb_open_seq_f("$TMP/usin\xc3\xa9", OpenMode::create)->name(),
              scratch.tmp("usin\xc3\xa9"));
    // An undefined variable does not stop the file from being created; the unit keeps the code for
    // the caller to look at.
    EXPECT_EQ(fb_open_seq_f("a$UNDEFINED", OpenMode::create)->expansion_code(), WF_UNDEFVAR);

    for (const char separator : {',', ';', platform::search_list_separator}) {
        kit::set_variable("WORKPATH", scratch.zone() + separator + scratch.tmp());
        // In a list of directories an existing file is looked for even when creating, so the open
        // fails until one of them holds the name.
        EXPECT_EQ(created("?WORK/listed"), "-21");
        kit::write_file(scratch.tmp("listed"), "");
        EXPECT_EQ(created("?WORK/listed"), scratch.tmp("listed"));
        // Removed so that the next separator starts without the file again.
        kit::remove(scratch.tmp("listed"));
    }
}

TEST_F(RecordFiles, TypedRecordsAreAppendedAndRewrittenInPlace) {
    // The last string ends in two bytes of value 1. They take room in the record but are not
    // counted in its length byte, so reading gives back "abc".
    const std::vector<FieldValue> values = {true, 'c', std::int16_t{2}, 3, 4.F, 5.0, "abc\1\1"s};
    constexpr std::string_view format = "001L 001C 001W 001I 001R 001D 001S ";
    for (const Images& images : both_orders) {
        kit::write_file("file", images.sequential({}));
        Unit unit = sequential(OpenMode::update);
        const auto rewrite = [&](std::string_view tokens, const std::vector<FieldValue>& fields) {
            return rwseq_write(unit, 2, tokens, fields).error();
        };
        // Record numbers 0 and -1 both append, and the result is the number of the new record.
        EXPECT_EQ(*rwseq_write(unit, 0, "L C W I R D S", values), 1);
        EXPECT_EQ(*rwseq_write(unit, 0, "2I", std::vector<FieldValue>{1, 2}), 2);
        EXPECT_EQ(*rwseq_write(unit, -1, "C", std::vector<FieldValue>{'z'}), 3);

        // One real needs 4 of the 8 data bytes of record 2. The record keeps its length, and the
        // rest is filled with zeros.
        EXPECT_EQ(rewrite("R", {6.F}), WF_OK);
        // These rewrites fail on too much data, on two tokens where the record was written with
        // one, and on a value that does not match its token. Record 2 still holds the 6
        // afterwards, as the final image shows.
        EXPECT_EQ(rewrite("3I", {1, 2, 3}), WF_TOOSMALL);
        EXPECT_EQ(rewrite("C C", {'a', 'b'}), WF_BADTYPE);
        EXPECT_EQ(rewrite("I", {1.F}), WF_BADTYPE);
        EXPECT_EQ(rwseq_read(unit, 2, "I").error(), WF_SYNTAX);
        for (const int missing : {0, 4}) EXPECT_EQ(rwseq_seek(unit, missing), WF_READERR);
        EXPECT_EQ(*rwseq_data_length(unit, 2), 5);
        EXPECT_THAT(*rwseq_read(unit, 1, format),
                    ElementsAre(values[0], values[1], values[2], values[3], values[4], values[5],
                                FieldValue("abc"s)));

        EXPECT_EQ(
            closed_image(unit),
            images.sequential(
                {images.record(format,
                               "\1c" + images.numbers(std::int16_t{2}, 3, 4.F, 5.0) + "\3abc\1\1"),
                 images.record("001R ", images.numbers(6.F, 0)), images.record("001C ", "z")}));
    }
}

}  // namespace
}  // namespace fravel::foundation
