// Standard output that cannot be written, on Windows: a pipe whose reading end is closed.
#include <windows.h>

#include <chrono>
#include <stdexcept>

#include "platform/os/windows/names.hpp"
#include "tests/kit/host/windows/child.hpp"
#include "tests/programs/zonetool/utility.hpp"

namespace fravel::zonetool {
namespace {

using CommandLine = Utility;
using platform::windows::wide;

/// Runs zonetool with the words, its standard output into a pipe that nobody reads and its standard
/// error into a file. Gives its exit code.
DWORD run_without_a_reader(const std::vector<std::string>& words, const std::string& errors) {
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                    .lpSecurityDescriptor = nullptr,
                                    .bInheritHandle = TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (::CreatePipe(&reading, &writing, &inheritable, 0) == 0) return 0;
    ::CloseHandle(reading);
    const HANDLE errors_file =
        ::CreateFileW(wide(errors).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::vector<std::string> command = {kit::program_path("zonetool")};
    command.insert(command.end(), words.begin(), words.end());
    const kit::windows::Child child(
        command,
        kit::windows::StandardHandles{.input = nullptr, .output = writing, .error = errors_file});
    ::CloseHandle(writing);
    ::CloseHandle(errors_file);
    child.resume();
    constexpr std::chrono::seconds time_limit{120};
    if (!child.wait_until(kit::windows::deadline_in(time_limit))) {
        child.end();
        throw std::runtime_error("zonetool has not ended within 120 s");
    }
    return child.exit_code();
}

TEST_F(CommandLine, LostOutputIsNoSuccess) {
    const std::string errors = scratch.root("errors");
    EXPECT_EQ(run_without_a_reader({"echo", "text"}, errors), 2U);
    EXPECT_EQ(kit::read_file(errors),
              "Input/output error in 'standard output': not completely written\n");
}

}  // namespace
}  // namespace fravel::zonetool
