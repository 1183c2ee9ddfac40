// The sub-commands what and dump, on files that are put together byte by byte.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>

#include "foundation/records/fichbin.hpp"
#include "foundation/workzone/journal.hpp"
#include "tests/programs/zonetool/utility.hpp"

namespace fravel::zonetool {
namespace {

using namespace std::string_literals;

// Counted from the layout that Images::header writes: four letters and a word of -1 come before
// the end offset. The debug flag is the second of the three flags that start at 154.
constexpr std::size_t end_offset_at = 8;
constexpr std::size_t record_count_at = 16;
constexpr std::size_t debug_flag_at = 155;

/// Makes file images in one byte order.
struct Images {
    // False gives the byte order of the machine that runs the test, which the tests expect to be
    // reported as 'DOS'. True gives the opposite order, reported as 'UNIX'.
    bool swapped = false;

    // Reverses the bytes within each number but keeps the numbers in their order, as a machine of
    // the other byte order would have written them. The type of an argument sets its width, so a
    // short has to be passed as std::int16_t.
    template <class... Numbers>
    std::string numbers(Numbers... values) const {
        const auto ordered = [this](std::string bytes) {
            if (swapped) std::ranges::reverse(bytes);
            return bytes;
        };
        return (ordered(kit::bytes_of(values)) + ...);
    }

    // Builds exactly 160 bytes, which is where the data begins. The title is filled with zeros up
    // to byte 152, then come the version, shown as 1.2, the three flags and three zeros. Callers
    // pass flags that contain zeros as std::string literals, since a plain literal would end at
    // the first one.
    std::string header(int end, int length, int count, const std::string& flags) const {
        std::string bytes =
            (swapped ? "LVRF" : "FRVL") + numbers(-1, end, length, count, 3) + "Die";
        bytes.resize(152);
        return bytes + "\1\2" + flags + "\0\0\0"s;
    }

    /// Each record is a format and its fields.
    std::string sequential(const std::vector<std::pair<std::string, std::string>>& records) const {
        // A record is its own length, the length of the record before it, the format, a zero and
        // the fields. The stored length leaves out the two lengths themselves: "001I " with one
        // integer stores 10 and takes 14 bytes.
        std::string body;
        std::size_t last = 0;
        std::int16_t previous = 0;
        for (const auto& [format, fields] : records) {
            const auto length = static_cast<std::int16_t>(format.size() + 1 + fields.size());
            last = body.size();
            // The exchange yields the old length and keeps the new one for the next round, so the
            // first record says 0.
            body += numbers(length, std::exchange(previous, length)) + format + '\0' + fields;
        }
        // The end offset is where the last record begins, not where the file ends. Two records of
        // 14 bytes give 174, and no records give 160.
        return header(160 + last, 160, records.size(), "\1\1\1") + body;
    }

    /// Without a format, the file is not in debug mode.
    std::string direct(const std::string& format, int count, const std::string& records) const {
        // The format is stored once, ahead of a block of 128 zeros and the records. Here the end
        // offset is the size of the file, and the next word is where that block begins. No record
        // length is stored: for "001I " the records start at 160 + 6 + 128 = 294, and two integers
        // end at 302.
        const std::string stored = format.empty() ? "" : format + '\0';
        const std::string body = stored + std::string(128, '\0') + records;
        return header(160 + body.size(), 160 + stored.size(), count,
                      format.empty() ? "\0\0\0"s : "\0\1\0"s) +
               body;
    }
};

// Takes the image by value, so the caller's copy stays whole, and puts in as many bytes as it
// takes out, so no later offset moves.
std::string patched(std::string image, std::size_t at, const std::string& bytes) {
    return image.replace(at, bytes.size(), bytes);
}

// Copies the bytes because a number in an image need not be aligned for its type. It reads in the
// byte order of the machine.
template <class Number>
Number number_at(const std::string& image, std::size_t at) {
    Number number{};
    std::memcpy(&number, &image.at(at), sizeof number);
    return number;
}

// The first line of output for each kind of file. When a header is refused, this line is missing
// too, which is how the tests tell an early refusal from a late one.
class Inspection : public Utility {
protected:
    const std::string sequential_line = self + " f : fichier sequentiel\n";
    const std::string direct_line = self + " f : fichier acces direct\n";
};

// The largest value of a numeric type is shown as its letter between asterisks instead of a
// number. Apart from the line that names the machine, the output must be the same in both byte
// orders.
TEST_F(Inspection, ASequentialFileShowsEveryTypeInBothByteOrders) {
    // In the third record each string is preceded by its length, so \2xy is followed by an empty
    // string, which leaves two blanks in the output. The logical bytes 0 1 2 3 print as 0 1 0 1,
    // since only the lowest bit counts. The text a%s must come out as it is and not be taken for a
    // printing format.
    for (const Images images : {Images{false}, Images{true}}) {
        const std::string format = "001W 001I 001R 001D ";
        kit::write_file(
            "f", images.sequential({
                     {format, images.numbers(std::int16_t{-2}, 70000, 1.5F, 1.25e-7)},
                     {format, images.numbers(std::int16_t{SHRT_MAX}, INT_MAX, FLT_MAX, DBL_MAX)},
                     {"003C 002S 004L ", "a%s\2xy\0\0\1\2\3"s},
                 }));
        expect({
            {{"what", "f"},
             0,
             sequential_line +
                 " - titre : 'Die'\n - 3 enregistrements\n"
                 " - bibliotheque 'fichbin' version 1.2\n - repere geometrique : 3\n"
                 " - cree sur une machine de type " +
                 (images.swapped ? "'UNIX'\n" : "'DOS'\n") +
                 " - mode 'debug'\n - ferme implicitement a la fin du programme\n"},
            {{"dump", "f"},
             0,
             sequential_line + "0001 : '001W 001I 001R 001D ' = -2 70000 1.500000 1.25e-07 \n"
                               "0002 : '001W 001I 001R 001D ' = **W** **I** **R** **D** \n"
                               "0003 : '003C 002S 004L ' = a%s xy  0 1 0 1 \n"},
        });
    }
}

TEST_F(Inspection, ADirectFileShowsItsFormatOnceInBothByteOrders) {
    for (const Images images : {Images{false}, Images{true}}) {
        // One integer and two reals make the 12 bytes that are reported. The format precedes the
        // records in the dump, and each record line then shows values alone.
        kit::write_file("f", images.direct("001I 002R ", 2,
                                           images.numbers(1, 2.F, -0.25F, INT_MAX, FLT_MAX, 0.F)));
        expect({
            {{"what", "f"},
             0,
             direct_line +
                 " - titre : 'Die'\n - 2 enregistrements de longueur 12 octets\n"
                 " - bibliotheque 'fichbin' version 1.2\n - repere geometrique : 3\n"
                 " - cree sur une machine de type " +
                 (images.swapped ? "'UNIX'\n" : "'DOS'\n") +
                 " - mode 'debug'\n - ferme explicitement par le programme\n"
                 " - format des enregistrements : \n   - '001I 002R'\n"},
            {{"dump", "f"},
             0,
             direct_line + " - format : '001I 002R'\n0001 : 1 2.000000 -0.250000 \n"
                           "0002 : **I** **R** 0.000000 \n"},
        });
    }
}

TEST_F(Inspection, AFileWithoutFormatsOrRecordsIsOnlyDescribed) {
    // The record length can only come from the sizes: 30 bytes shared by 3 records give 10. The
    // dump has no format to read them by, says so and still succeeds.
    kit::write_file("f", Images{}.direct("", 3, std::string(30, 'x')));
    const Words described = kit::lines_of(run({"what", "$FRVZONE/f"}).out);
    // Stops here if the description is shorter, because the lines below are picked by position.
    ASSERT_EQ(described.size(), 8U);
    EXPECT_EQ(described[2], " - 3 enregistrements de longueur 10 octets");
    EXPECT_EQ(described[6], " - mode 'no debug'");
    expect({{{"dump", "f"}, 0, direct_line + " - mode 'no debug' -- format inconnu\n"}});

    // The format is known this time, and it is the count of zero that makes the file empty.
    kit::write_file("f", Images{}.direct("001I ", 0, ""));
    EXPECT_EQ(kit::lines_of(run({"what", "f"}).out).at(2), " - fichier vide.");
}

TEST_F(Inspection, AFileWithoutRecordsIsEmptyRatherThanDamaged) {
    using namespace foundation;
    // The library itself writes these files, so its own idea of an empty file is tested and not
    // that of Images. The version shown is therefore 1.1, and the format "I" comes back as '001I'.
    for (const bool sequential : {true, false}) {
        Unit unit = *(sequential ? fb_open_seq("f", OpenMode::create)
                                 : fb_open_direct("f", OpenMode::create, "I"));
        ASSERT_EQ(fb_close(unit), WF_OK);
        const std::string kind = sequential ? sequential_line : direct_line;
        const std::string format =
            sequential ? "" : " - format des enregistrements : \n   - '001I'\n";
        expect({{{"what", "f"},
                 0,
                 kind +
                     " - titre : ''\n - fichier vide.\n - bibliotheque 'fichbin' version 1.1\n"
                     " - repere geometrique : 0\n - cree sur une machine de type 'DOS'\n"
                     " - mode 'debug'\n - ferme explicitement par le programme\n" +
                     format},
                {{"dump", "f"}, 0, kind + (sequential ? "" : " - format : '001I'\n")}});
    }
    // The end offset is 160 here, the start of the data, and has to be read in the other byte
    // order before it can be compared.
    kit::write_file("f", Images{true}.sequential({}));
    const Words described = kit::lines_of(run({"what", "f"}).out);
    ASSERT_EQ(described.size(), 8U);
    EXPECT_EQ(described[2], " - fichier vide.");
    EXPECT_EQ(described[5], " - cree sur une machine de type 'UNIX'");
}

TEST_F(Inspection, BytesPastTheLastRecordCountedMeanNothing) {
    // As a writer leaves a file when it is killed after a record and before the header that
    // counts it: at the first record of a journal, at its third, and at the first of a direct file.
    for (const int written : {1, 3}) {
        SCOPED_TRACE(written);
        // The journal is appended to, so records left from the first round would spoil the count
        // of the second.
        if (kit::exists("outil1.inf")) kit::remove("outil1.inf");
        for (int record = 0; record < written; ++record) {
            ASSERT_TRUE(foundation::jrn_put_ip(1, foundation::append_record, "a point"));
        }
        // The records are alike: the last one counted begins a record before the last written.
        const int counted = written - 1;
        const std::string image = kit::read_file("outil1.inf");
        // The length stored in the first record leaves out the four bytes in front of its format,
        // so they are added to get the distance between records.
        const int length = 4 + number_at<std::int16_t>(image, 160);
        // With nothing counted the end offset is 160, the same as with one record. Only the count
        // tells the two apart, which is why both fields are patched. With two counted it is 160
        // plus one record.
        const int last_counted = 160 + std::max(counted - 1, 0) * length;
        kit::write_file("outil1.inf",
                        patched(patched(image, end_offset_at, kit::bytes_of(last_counted)),
                                record_count_at, kit::bytes_of(counted)));

        const Words described = kit::lines_of(run({"what", "outil1.inf"}).out);
        ASSERT_EQ(described.size(), 8U);
        EXPECT_EQ(described[2], counted == 0 ? " - fichier vide." : " - 2 enregistrements");
        const kit::Outcome dumped = run({"dump", "outil1.inf"});
        EXPECT_EQ(dumped.exit_code, 0);
        // One title line and one line for each record counted. The record that was written but not
        // counted must not show.
        EXPECT_EQ(kit::lines_of(dumped.out).size(), 1U + counted);
    }
    // Both integers are in the file, but the end offset points at the start of the records, 294,
    // and the count is 0. The two agree, so this is an empty file. A count of 0 with the end left
    // at 302 is damage, as the next test has it.
    const std::string direct = Images{}.direct("001I ", 2, kit::bytes_of(1, 2));
    kit::write_file("f", patched(patched(direct, end_offset_at, kit::bytes_of(166 + 128)),
                                 record_count_at, kit::bytes_of(0)));
    EXPECT_EQ(kit::lines_of(run({"what", "f"}).out).at(2), " - fichier vide.");
    expect({{{"dump", "f"}, 0, direct_line + " - format : '001I'\n"}});
}

// The count and the end offset each say where the records stop, and a file in which they disagree
// is refused with error -25. A sequential file shows its title line first and, in the dump, the
// records that can still be read.
TEST_F(Inspection, WhatTheHeaderCannotHoldIsDamage) {
    const std::pair<std::string, std::string> record = {"001I ", kit::bytes_of(7)};
    const std::string three = Images{}.sequential({record, record, record});
    // Each of these records takes 14 bytes, so the third one begins at 188. The patched offsets
    // fall on the record before it, inside it, and just past it.
    const int last = 160 + 2 * 14;
    const std::string records =
        sequential_line + "0001 : '001I ' = 7 \n0002 : '001I ' = 7 \n0003 : '001I ' = 7 \n";
    const std::string error = self + " f : erreur #-25\n";
    const struct {
        std::string image;
        std::string what_out, dump_out;
    } damages[] = {
        {patched(three, record_count_at, kit::bytes_of(8)), sequential_line, records},
        {patched(three, end_offset_at, kit::bytes_of(last - 14)), sequential_line, records},
        {patched(three, end_offset_at, kit::bytes_of(last + 2)), sequential_line, records},
        {patched(three, end_offset_at, kit::bytes_of(last + 14)), sequential_line, records},
        {patched(three, record_count_at, kit::bytes_of(0)), sequential_line, sequential_line},
        {patched(Images{}.direct("001I ", 2, kit::bytes_of(1, 2)), record_count_at,
                 kit::bytes_of(0)),
         "", ""},
    };
    for (const auto& [image, what_out, dump_out] : damages) {
        kit::write_file("f", image);
        // The sub-command what sends the error to standard error, whereas dump puts it on standard
        // output behind the records. This holds for the direct file too, where nothing comes
        // before it.
        expect(
            {{{"what", "f"}, failed, what_out, error}, {{"dump", "f"}, failed, dump_out + error}});
    }
    kit::write_file("f", damages[0].image);
    // Asking for the first record alone does not hide the damage: the record is shown and the
    // command still fails.
    expect({{{"dump", "f", "+1"}, failed, sequential_line + "0001 : '001I ' = 7 \n" + error}});
}

// A single number with a plus takes records from the start, with a minus from the end, and without
// a sign just that one. Two numbers bound a range in either order, whatever their signs, so +4 and
// -2 give 2 to 4, and a third is ignored. Digits are found inside words, as in de7. Words without
// a usable number choose everything.
TEST_F(Inspection, RangesChooseTheSameRecordsInBothKindsOfLibraryFile) {
    using namespace foundation;
    for (const bool sequential : {true, false}) {
        Unit unit = *(sequential ? fb_open_seq("f", OpenMode::create)
                                 : fb_open_direct("f", OpenMode::create, "I"));
        // The value is eleven times the record number, so a wrong record shows at once.
        for (int i = 1; i <= 9 && fb_write_next(unit) == WF_OK; ++i) fb_put_i(unit, 11 * i);
        ASSERT_EQ(fb_close(unit), WF_OK);

        const struct {
            Words words;
            int first, last;
        } ranges[] = {
            {{"+5"}, 1, 5},          {{"-5"}, 5, 9},         {{"8", "3", "1"}, 3, 8},
            {{"+4", "-2"}, 2, 4},    {{"de7", "a8x"}, 7, 8}, {{"all", "+0"}, 1, 9},
            {{"--3", "+-1"}, 1, 9},  {{"9", "50"}, 9, 9},    {{"12"}, 1, 0},
            {{"99999999999"}, 1, 0},
        };
        // A range that reaches past the ninth record is cut off there. One that starts beyond it,
        // or is too large for an int, prints no records and is no error. It is written as 1 to 0,
        // so that the loop below adds nothing.
        for (const auto& range : ranges) {
            Case dump = {{"dump", "f"},
                         0,
                         sequential ? sequential_line : direct_line + " - format : '001I'\n"};
            dump.arguments.insert(dump.arguments.end(), range.words.begin(), range.words.end());
            for (int i = range.first; i <= range.last; ++i) {
                dump.out += "000" + std::to_string(i) + (sequential ? " : '001I ' = " : " : ") +
                            std::to_string(11 * i) + " \n";
            }
            expect({dump});
        }
    }
}

// The text in front of the values counts toward the width of a line: 31 logicals fit behind the
// number and format of a record, but 38 behind the short mark of a continued line. Text too long
// for one line starts on a fresh one and is cut into pieces of 75.
TEST_F(Inspection, LongRecordsContinueOnFurtherLines) {
    const auto times = [](int count, const std::string& text) {
        std::string all;
        for (int i = 0; i < count; ++i) all += text;
        return all;
    };
    const std::string piece(75, 'p');
    kit::write_file("f", Images{}.sequential({
                             {"160C ", piece + piece + "0123456789"},
                             {"072L ", times(72, "\1")},
                             {"054C 001I ", times(54, "c") + kit::bytes_of(123)},
                             {"054C 001I ", times(54, "c") + kit::bytes_of(1234)},
                         }));
    // The third and fourth records differ by one digit. After 54 characters 123 still fits, while
    // 1234 moves down whole, as a number is not split.
    expect({{{"dump", "f"},
             0,
             sequential_line + "0001 : '160C ' = \n+   " + piece + "\n+   " + piece +
                 "\n+   0123456789 \n" + "0002 : '072L ' = " + times(31, "1 ") + "\n+   " +
                 times(38, "1 ") + "\n+   1 1 1 \n" + "0003 : '054C 001I ' = " + times(54, "c") +
                 " 123 \n" + "0004 : '054C 001I ' = " + times(54, "c") + " \n+   1234 \n"}});

    // A direct file prints no format beside each record, so 36 logicals fit on the first line and
    // the 37th goes to the next.
    kit::write_file("f", Images{}.direct("037L ", 1, times(37, "\1")));
    EXPECT_TRUE(run({"dump", "f"}).out.ends_with("0001 : " + times(36, "1 ") + "\n+   1 \n"));
}

// Each of these is found before the title line is printed. So what leaves standard output empty,
// and dump prints the message there and nothing else.
TEST_F(Inspection, ADamagedHeaderIsRefusedEachOnItsOwnStream) {
    const std::string sequential = Images{}.sequential({{"001I ", kit::bytes_of(1)}});
    const std::string direct = Images{}.direct("001I ", 2, kit::bytes_of(1, 2));
    const std::string error = self + " f : erreur #";
    // With a count of 1 the 8 bytes of records would make one record of 8, while the format says
    // 4. Clearing the debug flag takes the format out of the check, so the smallest integer as end
    // offset has to be caught by itself. The 65 nines run over the zero that ends the format.
    // Cutting at 200 stops within the block of zeros before the records, which is a failure to
    // read and has its own message.
    const std::pair<std::string, std::string> damages[] = {
        {patched(sequential, 0, "JUNK"), error + "-27\n"},
        {patched(sequential, record_count_at, kit::bytes_of(INT_MAX)), error + "-25\n"},
        {patched(sequential, end_offset_at, kit::bytes_of(-1)), error + "-25\n"},
        {patched(direct, record_count_at, kit::bytes_of(-1)), error + "-25\n"},
        {patched(direct, record_count_at, kit::bytes_of(1)), error + "-25\n"},
        {patched(patched(direct, debug_flag_at, "\0"s), end_offset_at, kit::bytes_of(INT_MIN)),
         error + "-25\n"},
        {patched(direct, 160, std::string(65, '9')), error + "-31\n"},
        {direct.substr(0, 200), self + " : erreur de lecture du fichier 'f'\n"},
    };
    for (const auto& [image, message] : damages) {
        kit::write_file("f", image);
        expect({{{"what", "f"}, failed, "", message}, {{"dump", "f"}, failed, message}});
    }
}

// A record that cannot be read in full is left out altogether, and the sound one before it must
// still appear.
TEST_F(Inspection, DumpShowsTheRecordsBeforeTheDamageAndNoInventedValue) {
    const std::string error = self + " f : erreur #";
    const std::pair<std::string, std::string> sound = {"001I ", kit::bytes_of(1)};
    const std::string start = sequential_line + "0001 : '001I ' = 1 \n";
    // The format 999D asks for 7992 bytes where there are 5, and the string claims 255 characters
    // where 2 follow. The cut at 185 leaves one byte of the second record's value, which starts at
    // 184.
    const std::pair<std::string, std::string> damages[] = {
        {Images{}.sequential({sound, {"999D ", "short"}}), "-34\n"},
        {Images{}.sequential({sound, {"001S ", "\377ab"}}), "-34\n"},
        {Images{}.sequential({sound, {"0?1I ", "abcd"}}), "-25\n"},
        {Images{}.sequential({sound, sound}).substr(0, 185), "-25\n"},
        {patched(Images{}.sequential({sound}), end_offset_at, kit::bytes_of(INT_MAX)), "-25\n"},
    };
    for (const auto& [image, code] : damages) {
        kit::write_file("f", image);
        expect({{{"dump", "f"}, failed, start + error + code}});
    }
    // The records begin at 294, so 300 bytes hold the first integer and half of the second.
    kit::write_file("f", Images{}.direct("001I ", 2, kit::bytes_of(1, 2)).substr(0, 300));
    expect({{{"what", "f"}, failed, direct_line, error + "-25\n"},
            {{"dump", "f"},
             failed,
             direct_line + " - format : '001I'\n0001 : 1 \n" + error + "-25\n"}});
}

TEST_F(Inspection, WhatIsNoRecordFileIsReportedOnStandardError) {
    // Nine bytes are fewer than a header needs, so the file opens but cannot be read. The file g
    // is never made and cannot even be opened.
    kit::write_file("f", "too short");
    const std::string name(128, 'x');
    // Both sub-commands share their messages, and only the purpose in the usage differs. Here
    // dump, too, reports on standard error.
    for (const std::string subcommand : {"what", "dump"}) {
        const std::string purpose = subcommand == "what" ? "l'en-tete" : "le contenu";
        expect({
            {{subcommand},
             failed,
             "",
             self + " : affiche " + purpose + " d'un fichier binaire Fravel\nusage : " + self +
                 " nom-de-fichier\n"},
            {{subcommand, name}, failed, "", self + " : file name : '" + name + "' is too long\n"},
            {{subcommand, "g"}, failed, "", self + " : erreur d'ouverture du fichier 'g'\n"},
            {{subcommand, "f"}, failed, "", self + " : erreur de lecture du fichier 'f'\n"},
        });
    }
}

}  // namespace
}  // namespace fravel::zonetool
