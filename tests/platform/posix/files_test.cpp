// Names on a host whose file system tells apart names that differ only in case.
#include "tests/kit/files.hpp"

#include <gmock/gmock.h>

#include "platform/io/text_file.hpp"
#include "platform/os/file.hpp"
#include "platform/os/filesystem.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::platform {
namespace {

using testing::ElementsAre;

class HostFiles : public testing::Test {
protected:
    kit::Scratch scratch{"a zone"};
};

TEST_F(HostFiles, ANameInAnotherCaseNeverReplacesThatFile) {
    kit::write_file("dir/Part.DAT", "first");
    EXPECT_TRUE(vacate_name("dir/part.dat"));
    TextWriter::create("dir/part.dat")->close();
    EXPECT_THAT(directory_entries("dir"), ElementsAre(".", "..", "Part.DAT", "part.dat"));
    EXPECT_FALSE(File::open("dir/part.dat", Access::create_exclusive));
    EXPECT_TRUE(remove_file("dir/part.dat"));
    EXPECT_EQ(kit::read_file("dir/Part.DAT"), "first");
}

}  // namespace
}  // namespace fravel::platform
