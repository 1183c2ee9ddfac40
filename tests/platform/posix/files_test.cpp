// Names on a host whose file system tells apart names that differ only in case, and what the
// host tells of its memory.
#include "tests/kit/files.hpp"

#include <array>
#include <filesystem>

#include <gmock/gmock.h>

#include "platform/io/text_file.hpp"
#include "platform/os/file.hpp"
#include "platform/os/filesystem.hpp"
#include "platform/os/process.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::platform {
namespace {

using testing::ElementsAre;

class HostFiles : public testing::Test {
protected:
    kit::Scratch scratch{"a zone"};
};

TEST_F(HostFiles, WhereTwoCasesOfANameExistEachFindsItsOwnAndAThirdTheFirst) {
    kit::write_file("dir/Part.DAT", "first");
    kit::write_file("dir/part.dat", "second");
    // The exact name wins, so "Part.DAT" keeps its text. The writer is a temporary that dies with
    // the statement, and the reads below rely on its line being in the file by then.
    TextWriter::create("dir/part.dat")->write_line("rewritten");
    EXPECT_EQ(kit::read_file("dir/Part.DAT"), "first");
    EXPECT_EQ(kit::read_file("dir/part.dat"), "rewritten\n");
    EXPECT_EQ(TextReader::open("dir/PART.dat")->next_line(), "first");

    EXPECT_TRUE(remove_file("dir/part.dat"));
    // With its exact match gone, the name falls back to the remaining file in another case.
    EXPECT_EQ(TextReader::open("dir/part.dat")->next_line(), "first");
    kit::write_file("dir/part.dat", "again");
    EXPECT_TRUE(vacate_name("dir/pART.dat"));
    TextWriter third = TextWriter::create("dir/pART.dat").value();
    third.write_line("third");
    third.close();
    // One file is left of the two, under neither the spelling "Part.DAT" nor the one just asked
    // for, and it holds the new text.
    EXPECT_THAT(directory_entries("dir"), ElementsAre(".", "..", "part.dat"));
    EXPECT_EQ(kit::read_file("dir/part.dat"), "third\n");
}

TEST_F(HostFiles, AFileNameStandsForNoFolderInAnotherCase) {
    // The folder matches the name in another case and comes first in byte order, yet reading and
    // writing must pass over it to the file.
    std::filesystem::create_directory("Surface.dat");
    kit::write_file("surface.dat", "old");
    EXPECT_EQ(TextReader::open("SURFACE.DAT").value().next_line(), "old");
    TextWriter written = TextWriter::create("SURFACE.DAT").value();
    written.write_line("new");
    written.close();
    EXPECT_EQ(kit::read_file("surface.dat"), "new\n");
    EXPECT_THAT(directory_entries("."), ElementsAre(".", "..", "Surface.dat", "surface.dat"));

    kit::remove("surface.dat");
    EXPECT_FALSE(file_exists("SURFACE.DAT"));
    // With just the folder left, even an exclusive creation succeeds: a folder in another case
    // does not take the name.
    EXPECT_TRUE(File::open("SURFACE.DAT", Access::create_exclusive));
}

TEST_F(HostFiles, TwoCasesOfANameCreatedAtOnceLeaveOneWholeFile) {
    constexpr int rounds = 200;
    const std::array<std::string, 2> names = {"surface.dat", "SURFACE.DAT"};
    // The two programs write different letters, so a file with lines from both equals neither
    // expected text. One file has 2000 lines of 61 bytes, 122,000 bytes, which gives the writers
    // time to overlap.
    const auto content = [](int body) { return std::string(60, body == 0 ? 'a' : 'b'); };
    constexpr int lines = 2000;
    // The folders exist before the programs start, so the race is about the file name alone.
    for (int round = 0; round < rounds; ++round) {
        std::filesystem::create_directory("round " + std::to_string(round));
    }
    const kit::TogetherOutcome outcome = scratch.run_together(
        [&](const kit::Together& program) {
            for (int round = 0; round < rounds; ++round) {
                // The programs meet anew in each round, so that their creations fall close
                // together.
                program.meet();
                const std::string name =
                    "round " + std::to_string(round) + "/" + names.at(program.index());
                TextWriter file = TextWriter::create(name).value();
                for (int line = 0; line < lines; ++line) file.write_line(content(program.index()));
                file.close();
            }
        },
        {.bodies = 2, .time_limit = 60});
    // A program that failed in a round would leave the files below meaningless, so its own output
    // is shown first.
    for (const kit::Outcome& program : outcome.bodies) {
        ASSERT_EQ(program.exit_code, 0) << program.out << program.err;
    }

    std::string whole[2];
    for (int body = 0; body < 2; ++body) {
        for (int line = 0; line < lines; ++line) whole[body] += content(body) + '\n';
    }
    for (int round = 0; round < rounds; ++round) {
        const std::string folder = "round " + std::to_string(round);
        const std::vector<std::string> entries = directory_entries(folder);
        // The two dot entries and one file. Which spelling won is open, so the file is taken by
        // position, and a fourth entry would mean that both names exist.
        ASSERT_EQ(entries.size(), 3) << folder << ": " << testing::PrintToString(entries);
        const std::string bytes = kit::read_file(folder + "/" + entries[2]);
        // A plain truth test keeps the 122,000 bytes out of the failure message.
        ASSERT_TRUE(bytes == whole[0] || bytes == whole[1]) << folder << "/" << entries[2];
    }
}

TEST_F(HostFiles, BytesThatAreNotUtf8MatchOnlyThemselves) {
    // The byte C9 before a "t" is not valid UTF-8. The ASCII letters around it still match in
    // either case, but E9, its lower case in Latin-1, does not.
    kit::write_file("\xc9t\xc9.dat", "x");
    EXPECT_TRUE(file_exists("\xc9T\xc9.DAT"));
    EXPECT_FALSE(file_exists("\xe9t\xe9.dat"));
    EXPECT_FALSE(file_exists("\xc3t\xc3.dat"));
}

TEST_F(HostFiles, AvailableMemoryCountsTheCacheThatTheSystemWouldDrop) {
    const std::string status = kit::read_file("/proc/meminfo");
    // The conversion skips the blanks after the label and stops before the unit. The file counts
    // in units of 1024 bytes, hence the factor. The comparison allows a difference of one
    // hundredth of the total memory.
    const auto kilobytes = [&](std::string_view field) {
        return std::stoll(status.substr(status.find(field) + field.size())) * 1024;
    };
    // What others allocate meanwhile moves the figure a little.
    EXPECT_NEAR(static_cast<double>(available_memory()),
                static_cast<double>(kilobytes("MemAvailable:")),
                static_cast<double>(kilobytes("MemTotal:")) / 100);
}

}  // namespace
}  // namespace fravel::platform
