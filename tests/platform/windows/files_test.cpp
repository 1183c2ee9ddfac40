// Names and files as Windows has them: one name in any case, drive letters, sharing rules.
#include "tests/kit/files.hpp"

#include <windows.h>

#include <cstdint>
#include <filesystem>

#include <gmock/gmock.h>

#include "platform/io/text_file.hpp"
#include "platform/os/file.hpp"
#include "platform/os/filesystem.hpp"
#include "platform/os/windows/names.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::platform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class HostFiles : public testing::Test {
protected:
    kit::Scratch scratch{"a zone, \xc3\xa9t\xc3\xa9"};
};

std::span<const std::byte> bytes(std::string_view text) {
    return std::as_bytes(std::span(text));
}

TEST_F(HostFiles, NamesThatDifferOnlyInCaseAreOneFile) {
    kit::write_file("dir/Part.DAT", "first");
    EXPECT_FALSE(File::open("dir/PART.dat", Access::create_exclusive));
    EXPECT_TRUE(last_failure_was_name_taken());
    EXPECT_TRUE(vacate_name("dir/part.dat"));
    EXPECT_THAT(directory_entries("dir"), ElementsAre(".", ".."));
    TextWriter::create("dir/part.dat")->close();
    EXPECT_THAT(directory_entries("dir"), ElementsAre(".", "..", "part.dat"));
}

TEST_F(HostFiles, NamesAreUtf8AndTakeEitherSeparatorAndADrive) {
    const std::string name = "\xc3\xa9t\xc3\xa9 \xe2\x82\xac.res";
    kit::write_file("dir/" + name, "x");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(u8"dir/\u00e9t\u00e9 \u20ac.res")));
    EXPECT_THAT(directory_entries("dir\\"), ElementsAre(".", "..", name));

    const std::string full = current_directory() + "\\dir/" + name;
    ASSERT_EQ(full[1], ':');
    EXPECT_TRUE(is_same_file(full, "dir\\" + name));
    EXPECT_TRUE(is_directory(full.substr(0, 3)));
    EXPECT_THAT(directory_entries(full.substr(0, 3)), testing::Contains(".."));
    EXPECT_TRUE(is_directory(full.substr(0, 2)));

    // A name that is not UTF-8 would name another file: it names none.
    EXPECT_FALSE(file_exists("dir/\xe9t\xe9 \x80.res"));
    EXPECT_FALSE(File::open("dir/\xe9t\xe9.res", Access::create));
}

TEST_F(HostFiles, AFileHeldOpenElsewhereCanBeRemovedReplacedAndItsNameReused) {
    kit::write_file("held", "old");
    std::optional<File> holder = File::open("held", Access::read);
    ASSERT_TRUE(holder);

    EXPECT_TRUE(remove_file("held"));
    EXPECT_FALSE(file_exists("held"));
    EXPECT_THAT(directory_entries("."), ElementsAre(".", "..", testing::StartsWith("held.~")));
    kit::write_file("held", "new");
    EXPECT_EQ(kit::read_file("held"), "new");

    std::optional<File> second = File::open("held", Access::update);
    ASSERT_TRUE(second);
    kit::write_file("draft", "newer");
    EXPECT_TRUE(rename_file("draft", "held"));
    EXPECT_EQ(kit::read_file("held"), "newer");
    EXPECT_TRUE(vacate_name("held"));
    EXPECT_TRUE(File::open("held", Access::create_exclusive));

    // What was held is still there for its holders, and leaves when they close it.
    std::array<std::byte, 3> kept{};
    EXPECT_EQ(holder->read_at(0, kept), std::optional<std::size_t>(3));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.data()), 3), "old");
    ASSERT_TRUE(holder->close() && second->close());
    EXPECT_THAT(directory_entries("."), ElementsAre(".", "..", "held"));
}

TEST_F(HostFiles, AHeldFileThatCannotMoveAsideIsNotTakenForRemoved) {
    // A directory holds names of at most 255 characters: no longer name is left to move aside to.
    const std::string name(250, 'n');
    kit::write_file(name, "old");
    std::optional<File> holder = File::open(name, Access::read);
    ASSERT_TRUE(holder);
    EXPECT_FALSE(remove_file(name));
    EXPECT_FALSE(vacate_name(name));
    ASSERT_TRUE(holder->close());

    // Held by none, it goes at once.
    kit::write_file(name, "old");
    EXPECT_TRUE(remove_file(name));
    EXPECT_FALSE(file_exists(name));
}

TEST_F(HostFiles, AFileThatAViewerHoldsCannotBeRemoved) {
    kit::write_file("shown", "old");
    // A viewer lets others read the file, but not remove it.
    const HANDLE viewer = ::CreateFileW(L"shown", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(remove_file("shown"));
    EXPECT_TRUE(file_exists("shown"));
    ::CloseHandle(viewer);
    EXPECT_TRUE(remove_file("shown"));
}

TEST_F(HostFiles, AFileThatWaitsForItsDeletionIsNeverTakenForMissing) {
    kit::write_file("going", "old");
    // A viewer that lets others delete the file keeps it until it closes it. Windows then keeps its
    // name, which no later question finds; Wine frees the name at once.
    const HANDLE viewer = ::CreateFileW(L"going", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
    ASSERT_NE(::DeleteFileW(L"going"), 0);
    const Removal removal = remove_file_telling_why("going");
    const bool name_is_free = File::open("going", Access::create_exclusive).has_value();
    EXPECT_EQ(removal == Removal::refused, !name_is_free);
    ::CloseHandle(viewer);
    EXPECT_EQ(remove_file_telling_why("going"),
              name_is_free ? Removal::removed : Removal::no_such_file);
}

/// The handle of this process to the client end of a named pipe whose buffers hold `size` bytes: a
/// file of the layer keeps its handle to itself.
HANDLE client_end(DWORD size) {
    constexpr std::uintptr_t last_handle = 1 << 16;
    for (std::uintptr_t value = 4; value < last_handle; value += 4) {
        const auto handle = reinterpret_cast<HANDLE>(value);  // NOLINT(performance-no-int-to-ptr)
        DWORD flags = 0;
        DWORD out = 0;
        if (::GetFileType(handle) == FILE_TYPE_PIPE &&
            ::GetNamedPipeInfo(handle, &flags, &out, nullptr, nullptr) != 0 &&
            (flags & PIPE_SERVER_END) == 0 && out == size) {
            return handle;
        }
    }
    return nullptr;
}

TEST_F(HostFiles, AWriteThatTakesNothingIsAFailureOfItsOwn) {
    // A pipe that does not wait takes nothing once it is full, and tells of no failure.
    constexpr DWORD size = 4099;
    const std::string name = "\\\\.\\pipe\\fravel-" + std::to_string(::GetCurrentProcessId());
    const HANDLE server = ::CreateNamedPipeW(windows::wide(name).c_str(), PIPE_ACCESS_DUPLEX,
                                             PIPE_TYPE_BYTE, 1, size, size, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    std::optional<File> pipe = File::open(name, Access::update);
    ASSERT_TRUE(pipe);
    const HANDLE client = client_end(size);
    ASSERT_NE(client, nullptr);
    DWORD mode = PIPE_NOWAIT;
    ASSERT_NE(::SetNamedPipeHandleState(client, &mode, nullptr, nullptr), 0);

    const std::string chunk(1 << 16, 'x');
    bool written = true;
    for (int i = 0; i < 64 && written; ++i) {
        // A failure that went before, which a write must not take for its own.
        ::SetLastError(ERROR_FILE_EXISTS);
        written = pipe->write(bytes(chunk));
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(last_failure_was_name_taken());
    EXPECT_THAT(last_failure(), HasSubstr("rite"));
    ::CloseHandle(server);
}

TEST_F(HostFiles, AnExclusiveHoldIsReleasedWithItsHandle) {
    std::optional<File> first = File::open("lock", Access::update_or_create);
    ASSERT_TRUE(first && first->hold_exclusively());
    ASSERT_TRUE(first->write(bytes("1234")));
    ASSERT_TRUE(first->close());
    std::optional<File> second = File::open("lock", Access::update);
    EXPECT_TRUE(second && second->hold_exclusively());
}

TEST_F(HostFiles, FailuresAreToldInTheSystemsWords) {
    EXPECT_FALSE(File::open("no/such", Access::read));
    EXPECT_THAT(last_failure(), HasSubstr("ath"));
    EXPECT_FALSE(last_failure().ends_with('\n'));
    EXPECT_FALSE(last_failure_was_name_taken());
    EXPECT_FALSE(rename_file("missing", "other"));
    EXPECT_EQ(create_directory("no/such/dir"), DirectoryCreation::failed);
}

TEST_F(HostFiles, WritesAfterWhatTheLastWriteWroteWhateverIsReadBetween) {
    std::optional<File> file = File::open("f", Access::create);
    ASSERT_TRUE(file && file->write(bytes("abc")));
    ASSERT_TRUE(file->write_at(10, bytes("z")));
    std::array<std::byte, 2> read{};
    ASSERT_EQ(file->read_at(0, read), std::optional<std::size_t>(2));
    ASSERT_TRUE(file->write(bytes("de")));
    ASSERT_TRUE(file->close());
    EXPECT_EQ(kit::read_file("f"), std::string("abcde") + std::string(5, '\0') + "z");

    std::optional<File> log = File::open("f", Access::append);
    ASSERT_TRUE(log && log->write(bytes("!")) && log->close());
    EXPECT_TRUE(kit::read_file("f").ends_with("z!"));
}

}  // namespace
}  // namespace fravel::platform
