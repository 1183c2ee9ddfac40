// Names on a host whose file system tells apart names that differ only in case, and what the
// host tells of its memory.
#include "tests/kit/files.hpp"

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
    TextWriter::create("dir/part.dat")->write_line("rewritten");
    EXPECT_EQ(kit::read_file("dir/Part.DAT"), "first");
    EXPECT_EQ(kit::read_file("dir/part.dat"), "rewritten\n");
    EXPECT_EQ(TextReader::open("dir/PART.dat")->next_line(), "first");

    EXPECT_TRUE(remove_file("dir/part.dat"));
    EXPECT_EQ(TextReader::open("dir/part.dat")->next_line(), "first");
    kit::write_file("dir/part.dat", "again");
    EXPECT_TRUE(vacate_name("dir/pART.dat"));
    EXPECT_THAT(directory_entries("dir"), ElementsAre(".", ".."));
}

TEST_F(HostFiles, BytesThatAreNotUtf8MatchOnlyThemselves) {
    kit::write_file("\xc9t\xc9.dat", "x");
    EXPECT_TRUE(file_exists("\xc9T\xc9.DAT"));
    EXPECT_FALSE(file_exists("\xe9t\xe9.dat"));
    EXPECT_FALSE(file_exists("\xc3t\xc3.dat"));
}

TEST_F(HostFiles, AvailableMemoryCountsTheCacheThatTheSystemWouldDrop) {
    const std::string status = kit::read_file("/proc/meminfo");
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
