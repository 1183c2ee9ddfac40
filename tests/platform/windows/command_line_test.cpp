// The words of a command line, against the C runtime that the programs link: a program built with
// the same toolchain shows what its `main` receives.
#include "platform/os/windows/command_line.hpp"

#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/os/windows/names.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::platform::windows {
namespace {

constexpr DWORD longest_run_milliseconds = 60'000;

/// What the kit's echo prints when started with the raw command line, its output in a file.
std::string echoed(const std::wstring& line, const std::string& output) {
    SECURITY_ATTRIBUTES inherited{.nLength = sizeof inherited, .bInheritHandle = TRUE};
    HANDLE file = ::CreateFileW(host_name(output).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(no output file)";
    STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
    startup.hStdOutput = file;
    startup.hStdError = file;
    PROCESS_INFORMATION started{};
    const std::wstring program = host_name(kit::kit_program_path("fravel_echo.exe"));
    std::wstring writable = line;
    const bool ran = ::CreateProcessW(program.c_str(), writable.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started) != 0;
    ::CloseHandle(file);
    if (!ran) return "(not started)";
    const bool ended =
        ::WaitForSingleObject(started.hProcess, longest_run_milliseconds) == WAIT_OBJECT_0;
    if (!ended) ::TerminateProcess(started.hProcess, 1);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return ended ? kit::read_file(output) : "(still running after a minute)";
}

/// The words as the echo shows them: the program by its file name alone.
std::string shown(std::vector<std::string> words) {
    std::string text;
    if (words.empty()) return text;
    std::string& program = words.front();
    program.erase(0, program.find_last_of("/\\") + 1);
    if (program.ends_with(".exe")) program.resize(program.size() - 4);
    for (const std::string& word : words) text += '[' + word + ']';
    return text;
}

TEST(CommandLine, IsCutAsTheCRuntimeCutsIt) {
    const kit::Scratch scratch;
    int count = 0;
    // Lines in UTF-16 that the echo, which receives its words in the system's code page, shows
    // whole: ASCII only.
    const std::wstring lines[] = {
        LR"(echo a b)",
        LR"(echo  a	 b  )",
        LR"(echo "a b" c)",
        LR"(echo "a""b")",
        LR"(echo "a""b c")",
        LR"(echo """a b""")",
        LR"(echo "a"b"c d")",
        LR"(echo a""b)",
        LR"(echo """")",
        LR"(echo """""")",
        LR"(echo "")",
        LR"(echo "" "")",
        LR"(echo "a)",
        LR"(echo a\b c\\d)",
        LR"(echo a\"b)",
        LR"(echo a\\"b c")",
        LR"(echo a\\\"b)",
        LR"(echo "a\\" b)",
        LR"(echo "a\" b")",
        LR"(echo \\\\")",
        LR"(echo "a ""b"" c")",
        LR"(c:\dir\echo.exe a)",
        LR"("c:\my dir\echo.exe" a)",
        LR"("c:\my dir\echo.exe"a b)",
        LR"(c:\di"r x"\echo.exe" a)",
        LR"(echo\ a)",
        LR"(echo"" a)",
        LR"("ec""ho" a)",
        LR"("ech"o a)",
    };
    for (const std::wstring& line : lines) {
        const std::string raw = utf8(line);
        EXPECT_EQ(shown(words_of(line)), echoed(line, scratch.zone(std::to_string(++count))))
            << raw;
    }
}

}  // namespace
}  // namespace fravel::platform::windows
