// Standard output that cannot be written, on Windows: a pipe whose reading end is closed.
#include <windows.h>

#include "platform/os/windows/names.hpp"
#include "tests/kit/host/windows/debugger.hpp"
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
    const PROCESS_INFORMATION process = kit::windows::start_suspended(
        command, {.input = nullptr, .output = writing, .error = errors_file});
    ::CloseHandle(writing);
    ::CloseHandle(errors_file);
    ::ResumeThread(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    return code;
}

TEST_F(CommandLine, LostOutputIsNoSuccess) {
    const std::string errors = scratch.root("errors");
    EXPECT_EQ(run_without_a_reader({"echo", "text"}, errors), 2U);
    EXPECT_EQ(kit::read_file(errors),
              "Input/output error in 'standard output': not completely written\n");
}

}  // namespace
}  // namespace fravel::zonetool
