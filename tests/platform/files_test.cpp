/*
 * Checks the file layer against real files: how names are matched, renamed and removed, how text,
 * list, unformatted, direct and paged files behave, and what happens when a write fails. Files are
 * mostly prepared and inspected with the kit's own helpers, so that a reader and a writer that
 * share a mistake cannot hide it. Failures that end the process are run in a fork, where the exit
 * code and the error text can be compared.
 */
#include "tests/kit/files.hpp"

#include <random>

#include <gmock/gmock.h>

#include "platform/io/direct_file.hpp"
#include "platform/io/paged_file.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text_file.hpp"
#include "platform/io/unformatted_file.hpp"
#include "platform/os/file.hpp"
#include "platform/os/filesystem.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::platform {
namespace {

using kit::bytes_of;
using testing::ElementsAre;
using testing::HasSubstr;

class Files : public testing::Test {
protected:
    kit::Scratch scratch{"a zone"};
};

TEST_F(Files, ANameIsFoundInAnotherCaseAndWithEitherSeparator) {
    kit::write_file("dir/Part.DAT", "first");
    EXPECT_TRUE(file_exists("dir\\part.dat"));
    EXPECT_EQ(TextReader::open("dir/PART.dat")->next_line(), "first");
    EXPECT_TRUE(is_same_file("dir/part.dat", "./dir/Part.DAT"));
    // The name goes on after a null character. Cut off there, it would name the existing file.
    EXPECT_FALSE(file_exists(std::string("dir/Part.DAT") + '\0' + "x"));
    EXPECT_FALSE(TextReader::open("dir"));
}

// Goes through creating, appending, renaming and vacating with spellings that differ from the one
// on disk. Each must act on the existing file and not add a second one beside it.
TEST_F(Files, AWriteLandsOnTheFileThatAReadOfItsNameFinds) {
    const auto entries = [] { return directory_entries("dir"); };
    kit::write_file("dir/Part.DAT", "old");
    TextWriter created = TextWriter::create("dir/PART.dat").value();
    created.write_line("created");
    created.close();
    // The file keeps its old spelling although it was created anew under another.
    EXPECT_THAT(entries(), ElementsAre(".", "..", "Part.DAT"));
    TextWriter::append("dir/part.DAT")->write_line("appended");
    EXPECT_EQ(kit::read_file("dir/Part.DAT"), "created\nappended\n");

    EXPECT_FALSE(File::open("dir/part.dat", Access::create_exclusive));
    EXPECT_TRUE(last_failure_was_name_taken());
    kit::write_file("draft", "renamed");
    EXPECT_FALSE(rename_file_unless_taken("draft", "dir/PART.DAT"));
    EXPECT_TRUE(last_failure_was_name_taken());
    EXPECT_TRUE(rename_file("draft", "dir/part.DAT"));
    // The two dot entries and one file: the rename replaced the old file.
    EXPECT_EQ(entries().size(), 3);
    EXPECT_EQ(TextReader::open("dir/PART.dat")->next_line(), "renamed");

    EXPECT_TRUE(vacate_name("dir/pArt.Dat"));
    EXPECT_THAT(entries(), ElementsAre(".", ".."));
    // Exclusive creation failed above while the name was taken in another case, so success here
    // shows that the name is free.
    EXPECT_TRUE(File::open("dir/part.dat", Access::create_exclusive));
}

TEST_F(Files, LettersOfTheLatinScriptMatchTheirOtherCaseAsOnWindows) {
    struct Case {
        const char* written;
        const char* asked;
        bool found;
    };
    // Only letters that are each other's simple case mapping match: a capital whose small letter
    // is another keeps its own.
    const Case cases[] = {
        {"PI\u00c8CE.STL", "pi\u00e8ce.stl", true},
        {"\u00c9t\u00e9 \u0152uvre", "\u00e9T\u00c9 \u0153UVRE", true},
        {"\u00ff \u01c4\u0141\u0132", "\u0178 \u01c6\u0142\u0133", true},
        {"\u023a\u0181\u2c6f \ua7b4", "\u2c65\u0253\u0250 \ua7b5", true},
        {"\uff21\uff3a", "\uff41\uff5a", true},
        {"e\u0301", "E\u0301", true},
        {"\u00e9", "e\u0301", false},
        {"STRASSE", "stra\u00dfe", false},
        {"\u1e9e", "\u00df", false},
        {"I", "\u0131", false},
        {"S", "\u017f", false},
        {"\u01c5", "\u01c6", false},
        {"K", "\u212a", false},
        {"\u00c5", "\u212b", false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Each row has a folder of its own, so that no other row's file can answer for it.
        const std::string folder = "fold/" + std::to_string(i) + "/";
        kit::write_file(folder + c.written, "x");
        EXPECT_EQ(file_exists(folder + c.asked), c.found) << c.written << " as " << c.asked;
        EXPECT_EQ(File::open(folder + c.asked, Access::read).has_value(), c.found) << c.asked;
    }
}

TEST_F(Files, ARenameThatMustNotReplaceFindsTheNameTaken) {
    kit::write_file("draft", "new");
    kit::write_file("taken", "old");
    EXPECT_FALSE(rename_file_unless_taken("draft", "taken"));
    EXPECT_TRUE(last_failure_was_name_taken());
    // A refused rename must leave both files with their contents.
    EXPECT_EQ(kit::read_file("taken"), "old");
    EXPECT_EQ(kit::read_file("draft"), "new");

    EXPECT_TRUE(rename_file_unless_taken("draft", "free"));
    EXPECT_EQ(kit::read_file("free"), "new");
    EXPECT_FALSE(file_exists("draft"));
    // A missing source fails for another reason, and the earlier "name taken" must not linger in
    // the answer.
    EXPECT_FALSE(rename_file_unless_taken("missing", "other"));
    EXPECT_FALSE(last_failure_was_name_taken());
}

TEST_F(Files, ARemovalTellsANameThatNamesNothingFromAFileThatStays) {
    kit::write_file("dir/Part.DAT", "first");
    kit::write_file("plain", "");
    // The order of the rows matters: the first removes the file that the second then asks for
    // again. A plain file in the place of a directory also counts as nothing found, while a
    // directory itself is refused.
    const std::pair<std::string, Removal> cases[] = {{"dir/part.dat", Removal::removed},
                                                     {"dir/part.dat", Removal::no_such_file},
                                                     {"none/part.dat", Removal::no_such_file},
                                                     {"plain/part.dat", Removal::no_such_file},
                                                     {"dir", Removal::refused},
                                                     {"", Removal::no_such_file}};
    for (const auto& [name, removal] : cases) {
        EXPECT_EQ(remove_file_telling_why(name), removal) << name;
        if (removal == Removal::refused) {
            EXPECT_FALSE(last_failure().empty()) << name;
        }
    }
    EXPECT_TRUE(is_directory("dir"));
}

// Reads forwards with random steps back and compares each line and its number with a list in
// memory.
TEST_F(Files, LinesOfAnyLengthAreReadForwardsAndSteppedBackOver) {
    std::mt19937 random(1);
    std::vector<std::string> lines;
    std::string text;
    for (int i = 0; i < 400; ++i) {
        // Every fiftieth line has 70,000 characters. The others have at most 2 * 899 = 1798, and
        // about a third of them are empty. Line ends alternate between the two kinds.
        lines.emplace_back(i % 50 == 7 ? 70'000 : random() % 3 * (random() % 900), 'a' + i % 26);
        text += lines.back() + (i % 2 == 0 ? "\n" : "\r\n");
    }
    lines.emplace_back("the last line has no end");
    kit::write_file("lines", text + lines.back());

    TextReader file = TextReader::open("lines").value();
    for (std::size_t next = 0; next < lines.size();) {
        ASSERT_EQ(file.next_line(), lines[next++]);
        ASSERT_EQ(file.line_number(), next);
        // Each further step back has a chance of 2 in 5, about 0.67 steps per line read, so the
        // loop still moves forward on average and comes to its end.
        for (; next > 0 && random() % 5 < 2; --next) file.backspace();
    }
    EXPECT_EQ(file.next_line(), std::nullopt);
    // The first step goes back over the end of the file, the second over the last line.
    file.backspace();
    file.backspace();
    EXPECT_EQ(file.next_line(), lines.back());
    file.rewind();
    EXPECT_EQ(file.next_line(), lines.front());
}

TEST_F(Files, AListRunsAcrossLinesAndDropsTheRestOfItsLast) {
    kit::write_file("list", "1\n\n , 2 3\n4 x\n");
    TextReader file = TextReader::open("list").value();
    int a = 0;
    int b = 0;
    int c = 0;
    // Takes 1, passes the empty line and the comma, takes 2 and drops the 3. The next read
    // therefore starts at the line "4 x", takes 4 and drops the x.
    file.read("two counts", a, b);
    file.read("a count", c);
    EXPECT_THAT((std::array{a, b, c}), ElementsAre(1, 2, 4));
    EXPECT_EQ(file.try_read(a), ReadStatus::end_of_file);

    const kit::Outcome outcome = scratch.run_forked([&] {
        file.rewind();
        file.read("five counts", a, a, a, a, a);
    });
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(outcome.err, "Input/output error in 'list', line 4: expected five counts\n");
}

// The first append must end the unfinished line before it writes. The second finds a finished line
// and must not add an empty one.
TEST_F(Files, AppendingBeginsANewLine) {
    kit::write_file("log", "unfinished");
    TextWriter::append("log")->write_list("next", 1);
    TextWriter::append("log")->write_line("last", field_i(2, 3));
    EXPECT_EQ(kit::read_file("log"), "unfinished\n next 1\nlast  2\n");
}

TEST_F(Files, AFirstFieldThatIsFullTouchesNothingOnAnyLine) {
    TextWriter out = TextWriter::create("lines").value();
    // 100 and 200 just fill their three columns and start at the margin. 3000 does not fit, so it
    // is written whole with a blank before it.
    for (const int value : {100, 200, 3000}) out.write_line_apart(field_i(value, 3), field_i(1, 2));
    out.close();
    EXPECT_EQ(kit::read_file("lines"), "100 1\n200 1\n 3000 1\n");
}

TEST_F(Files, UnformattedRecordsAreFramedAndOnlyEndBetweenRecords) {
    UnformattedWriter out = UnformattedWriter::create("records").value();
    out.write(7, 1.5);
    out.write(std::vector<float>{1, 2, 3});
    out.close();
    // Each record stands between two markers with its length in bytes: 4 + 8 for the integer and
    // the double, 3 * 4 for the floats. With its markers, each record takes 20 bytes.
    const std::string image = bytes_of(12, 7, 1.5, 12, 12, 1.0F, 2.0F, 3.0F, 12);
    ASSERT_EQ(kit::read_file("records"), image);

    const auto second_record = [](const std::string& bytes) {
        kit::write_file("records", bytes);
        UnformattedReader in = UnformattedReader::open("records").value();
        int count = 0;
        // Takes only the integer; the double left in the record must be skipped before the next
        // one.
        in.read("a count", count);
        std::vector<float> reals(3);
        const ReadStatus status = in.try_read(reals);
        // A failed read must leave the reals untouched, even when only the closing marker is
        // damaged.
        EXPECT_EQ(reals[2], status == ReadStatus::ok ? 3 : 0);
        return status;
    };
    const std::string first = image.substr(0, 20);
    EXPECT_EQ(second_record(image), ReadStatus::ok);
    EXPECT_EQ(second_record(first), ReadStatus::end_of_file);
    // In turn: a cut inside the opening marker, a cut inside the closing one, a record too short
    // for three reals, a negative length, a length far beyond the end, and a closing marker that
    // disagrees with the opening one.
    for (const std::string& damaged :
         {image.substr(0, 22), image.substr(0, 39), first + bytes_of(4, 1.0F, 4),
          first + bytes_of(-8, 0, 0), first + bytes_of(INT32_MAX, 0),
          image.substr(0, 36) + bytes_of(8)}) {
        EXPECT_EQ(second_record(damaged), ReadStatus::error);
    }
}

TEST_F(Files, DirectRecordsHaveOneLengthAndNoMarkers) {
    DirectFile file = DirectFile::open("direct", Access::create, 8).value();
    file.write(3, 5);
    file.write_text(1, "abc");
    // A double and an integer need 12 bytes and the record has 8. The write must throw and leave
    // record 2 as it was, which the zeros in the final image confirm.
    EXPECT_THROW(file.write(2, 1.0, 2), IoError);
    EXPECT_EQ(file.read_text(1), "abc     ");
    int value = 0;
    EXPECT_TRUE(file.try_read(3, value) && value == 5);
    // Records count from 1, so 0 is no record, and 4 lies past the end.
    EXPECT_FALSE(file.try_read(4, value) || file.try_read(0, value));
    file.close();
    EXPECT_EQ(kit::read_file("direct"), "abc     " + bytes_of(0, 0, 5, 0));
}

// Applies the same random writes to the file and to a string, and compares every read that
// succeeds with the string.
TEST_F(Files, APagedFileBehavesLikePlainMemory) {
    std::mt19937 random(1);
    std::string model;
    PagedFile file = PagedFile::open("paged", Access::create).value();
    for (int i = 0; i < 1000; ++i) {
        // The range of offsets grows with each round, so writes often begin past the end. The gap
        // must then read as zeros, which is how `resize` fills the model.
        const std::size_t offset = random() % (1000 * (i + 1));
        std::string bytes(1 + random() % (i % 10 == 0 ? 40'000 : 50), static_cast<char>(i));
        const std::size_t end = offset + bytes.size();
        if (random() % 2 == 0) {
            ASSERT_TRUE(file.write_at(offset, std::as_bytes(std::span(bytes))));
            model.resize(std::max(model.size(), end));
            model.replace(offset, bytes.size(), bytes);
        } else if (file.read_at(offset, std::as_writable_bytes(std::span(bytes)))) {
            ASSERT_TRUE(bytes == model.substr(offset, bytes.size()));
        } else {
            // A read may fail only if it reaches past the end.
            ASSERT_GT(end, model.size());
        }
    }
    ASSERT_TRUE(file.close());
    // Comparing inside EXPECT_TRUE keeps the whole contents out of a failure message.
    EXPECT_TRUE(kit::read_file("paged") == model);
}

TEST_F(Files, AFullDiskNeverEndsInSuccess) {
    const std::string line(200, 'x');
    // Some writers close explicitly and others leave it to the destructor. The failure must end
    // the process either way, also when it shows only as buffered text is written out.
    const std::function<void()> writers[] = {
        [&] {
            TextWriter file = TextWriter::create("result").value();
            file.write_line(line);
            file.close();
        },
        [&] { TextWriter::create("result")->write_line(line); },
        [&] { UnformattedWriter::create("result")->write(line); },
        [&] { DirectFile::open("result", Access::create, 200)->write_text(1, line); },
        [&] {
            DirectFile file = DirectFile::open("result", Access::create, 200).value();
            file.write_text(1, line);
            file.close();
        },
    };
    for (const std::function<void()>& write : writers) {
        // The limit of 100 bytes is half the length of the line, so no writer can finish.
        const kit::Outcome outcome = scratch.run_forked(write, {.file_size_limit = 100});
        EXPECT_EQ(outcome.exit_code, 2);
        EXPECT_THAT(outcome.err, HasSubstr("'result'"));
    }
}

}  // namespace
}  // namespace fravel::platform
