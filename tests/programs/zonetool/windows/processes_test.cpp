// The sub-commands exec, stat and kill on Windows, where programs are ".exe" files, scripts run in
// cmd.exe and the exit code of exec is the process id.
#include "tests/programs/zonetool/processes.hpp"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <gmock/gmock.h>

#include "platform/os/clock.hpp"
#include "platform/os/process.hpp"
#include "platform/os/windows/names.hpp"
#include "programs/zonetool/processes/wsystem.hpp"

namespace fravel::zonetool {
namespace {

using platform::format_text;

/// The low byte of a process id, which is what the kit tells of an exit code.
int exit_code_for(int process) {
    return process & 0xFF;
}

std::string with_backslashes(std::string name) {
    std::ranges::replace(name, '/', '\\');
    return name;
}

std::string with_slashes(std::string name) {
    std::ranges::replace(name, '\\', '/');
    return name;
}

class WindowsProcesses : public Processes {
protected:
    WindowsProcesses() {
        std::filesystem::create_directories(tools);
        kit::set_variable("PATH", search_list({tools, system_path}));
        kit::set_variable("FRVCMD", add("interpreter.exe"));
    }

    /// A program that prints its name without ".exe" and its arguments, each in brackets; for a
    /// name that ends in ".bat", a script that hands its arguments to such a program named after
    /// the script.
    std::string add(const std::string& name) const {
        std::string path = with_backslashes(tools + "/" + name);
        if (name.ends_with(".bat")) {
            const std::string relay = with_backslashes(scratch.root(name + ".exe"));
            std::filesystem::copy_file(kit::kit_program_path("fravel_echo.exe"), relay);
            kit::write_file(path, "@\"" + relay + "\" %*\r\n");
        } else {
            std::filesystem::copy_file(kit::kit_program_path("fravel_echo.exe"), path);
        }
        return path;
    }

    /// A program that runs on for a minute, and writes its id to the file when one is named.
    std::string add_sleeper(const std::string& name) const {
        std::string path = with_backslashes(tools + "/" + name);
        std::filesystem::copy_file(kit::kit_program_path("fravel_sleeper.exe"), path);
        return path;
    }

    /// Runs exec, which waits, and checks only what it prints: its exit code is the process id.
    void expect_output(const Words& arguments, const std::string& out) const {
        SCOPED_TRACE(joined(arguments));
        const kit::Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.out, out);
        EXPECT_EQ(outcome.err, "");
    }

    /// Starts the sleeper, checks the line that exec prints and its exit code, and gives the id.
    int start_sleeper(const std::string& options) const {
        if (!std::filesystem::exists(tools + "/sleeper.exe")) add_sleeper("sleeper.exe");
        const kit::Outcome outcome = run({"exec", options, "sleeper"});
        const int process = printed_id(outcome);
        EXPECT_EQ(outcome.exit_code, exit_code_for(process));
        return process;
    }

    const std::string system_path = platform::environment_variable("PATH").value_or("");
};

/// Keeps a process known to the system after it has ended, as the one that started it would.
class Held {
public:
    explicit Held(int process)
        : handle_(::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process))) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (handle_ != nullptr) ::CloseHandle(handle_);
    }

private:
    HANDLE handle_;
};

TEST_F(WindowsProcesses, ANameIsAProcedureAProgramOrAScriptInThatOrder) {
    const std::pair<const char*, const char*> steps[] = {{"true.bat", "[true.bat][a]"},
                                                         {"true.exe", "[true][a]"},
                                                         {"true.prc", "[interpreter][true][a]"}};
    for (const auto& [file, out] : steps) {
        if (std::string_view(file).ends_with(".prc")) {
            kit::write_file(tools + "/" + file, "");
        } else {
            add(file);
        }
        expect_output({"exec", "-w", "true", "a"}, out);
    }
    add("cmdwin01.exe");
    kit::set_variable("FRVCMD", "missing");
    expect_output({"exec", "-w", "true"}, "[cmdwin01][true]");
}

TEST_F(WindowsProcesses, AScriptIsFoundInADirectoryOfPathInQuotes) {
    const std::string script = add("job.bat");
    kit::set_variable("PATH", '"' + with_backslashes(tools) + "\";" + system_path);
    expect_output({"which", "?/job.bat"}, script + "\n");
    // The shell too would find the script, as it reads PATH so: it must not come to that.
    const kit::Outcome traced = run({"exec", "-vw", "job", "a"});
    EXPECT_THAT(traced.out, testing::Not(testing::HasSubstr("could not find")));
    EXPECT_THAT(traced.out, testing::EndsWith("[job.bat][a]"));
}

TEST_F(WindowsProcesses, ArgumentsArriveWholeAndUnchangedByEveryRoad) {
    const std::string program = add("program.exe");
    const std::string script = add("script.bat");
    kit::write_file(tools + "/job.prc", "");
    const Words anywhere = {"a  b", "", "x&y|z", "c^d", "(p)!<>*", "e\\", "-v", "\"'q'\""};
    // Wine's command shell, unlike that of Windows, expands a variable between two "%" whatever
    // stands before them, and drops a single "%" in the arguments of a script. A double quote can
    // never reach a script whole.
    const Words started = {"%PATH%", "50%", "it\"s", "q\\\"r"};
    const std::tuple<Words, std::string, Words> roads[] = {
        {{"program"}, "[program]", started},        {{"program x  y"}, "[program][x][y]", started},
        {{"job"}, "[interpreter][job]", started},   {{"-f", program}, "[program]", started},
        {{program}, "[program]", started},          {{with_slashes(program)}, "[program]", started},
        {{"script"}, "[script.bat]", {}},           {{script}, "[script.bat]", {}},
        {{"?EXE\\Script.bat"}, "[script.bat]", {}},
    };
    for (const auto& [command, head, more] : roads) {
        Words words = {"exec", "-w"};
        words.insert(words.end(), command.begin(), command.end());
        words.insert(words.end(), anywhere.begin(), anywhere.end());
        words.insert(words.end(), more.begin(), more.end());
        std::string out = head + "[a  b][][x&y|z][c^d][(p)!<>*][e\\][-v]['q']";
        for (const std::string& word : more) out += '[' + word + ']';
        expect_output(words, out);
    }
}

TEST_F(WindowsProcesses, AFirstWordThatNamesAFileRunsItWhateverItsBlanks) {
    std::filesystem::create_directories("dir with blank");
    std::filesystem::create_directories("dir");
    for (const char* const file : {"dir with blank\\prog.exe", "prog it.exe", "dir\\prog.exe"}) {
        std::filesystem::copy_file(kit::kit_program_path("fravel_echo.exe"), file);
    }
    // A drive and a name that goes on from the current directory of that drive. The program gets
    // its name as it was given.
    const std::string drive = std::filesystem::current_path().string().substr(0, 2);
    const std::pair<Words, std::string> lines[] = {
        {{"dir with blank\\prog.exe", "x y", "a&b"}, "[prog][x y][a&b]"},
        {{"dir with blank/prog.exe", "x y"}, "[prog][x y]"},
        {{drive + "dir with blank\\prog.exe", "x y"}, "[prog][x y]"},
        {{"prog it.exe", "x y"}, "[prog it][x y]"},
        {{drive + "prog it.exe", "x y"}, '[' + drive + "prog it][x y]"},
        {{"dir/prog.exe", "x y"}, "[prog][x y]"},
        {{"echo dir with blank\\prog.exe", "x"}, "dir with blank\\prog.exe \"x\"\r\n"},
    };
    for (const auto& [command, out] : lines) {
        Words words = {"exec", "-w"};
        words.insert(words.end(), command.begin(), command.end());
        expect_output(words, out);
    }
}

TEST_F(WindowsProcesses, AProgramThatAPathNamesGetsItsWordsAsWrittenWhateverItsFolder) {
    ASSERT_TRUE(platform::environment_variable("OS")) << "the words must name a variable";
    const std::string folder = "e%PATH%f a^b&c %OS%";
    std::filesystem::create_directories(folder);
    for (const char* const file : {"prog.exe", "prog.com", "PROG2.EXE"}) {
        std::filesystem::copy_file(kit::kit_program_path("fravel_echo.exe"), folder + '\\' + file);
    }
    const Words words = {"%OS%", "x%PATH%y", "^", "&", "it\"s", "a b", "^%OS^%", "50%", "e\\"};
    const std::string shown = "[%OS%][x%PATH%y][^][&][it\"s][a b][^%OS^%][50%][e\\]";
    const std::string absolute = with_backslashes(std::filesystem::absolute(folder).string());
    const std::pair<std::string, std::string> programs[] = {
        {folder + "\\prog.exe", "[prog]"},         {with_slashes(folder) + "/prog.exe", "[prog]"},
        {".\\" + folder + "\\prog.exe", "[prog]"}, {absolute + "\\prog.exe", "[prog]"},
        {absolute + "\\prog.com", "[prog.com]"},   {folder + "\\PROG2.EXE", "[PROG2.EXE]"},
    };
    for (const auto& [program, name] : programs) {
        Words command = {"exec", "-w", program};
        command.insert(command.end(), words.begin(), words.end());
        expect_output(command, name + shown);
    }
    // Started directly, the program is what exec gives the id of, and what kill ends.
    const std::string sleeper = absolute + "\\sleeper.exe";
    std::filesystem::copy_file(kit::kit_program_path("fravel_sleeper.exe"), sleeper);
    const int process = printed_id(run({"exec", sleeper}));
    const Held held(process);
    EXPECT_THAT(platform::process_command(process), testing::ElementsAre(sleeper));
    expect({{{"kill", format_text("%X", process)}, 0}});
}

TEST_F(WindowsProcesses, AScriptThatAPathNamesRunsInTheShellWhichReadsItsWordsFirst) {
    const std::string folder = "a^b&c d";
    std::filesystem::create_directories(folder);
    const std::string relay = with_backslashes(scratch.root("job.exe"));
    std::filesystem::copy_file(kit::kit_program_path("fravel_echo.exe"), relay);
    for (const char* const script : {"job.bat", "job.cmd"}) {
        kit::write_file(folder + '/' + script, "@\"" + relay + "\" %*\r\n");
    }
    const std::string os = platform::environment_variable("OS").value_or("");
    for (const std::string& script : {folder + "\\job.bat", ".\\" + folder + "/job.cmd"}) {
        SCOPED_TRACE(script);
        const kit::Outcome outcome = run({"exec", "-w", script, "^", "&", "a b", "c^d|e", "%OS%"});
        // The shell of Windows leaves a "%" after a caret alone, Wine's expands the variable.
        EXPECT_THAT(outcome.out, testing::AnyOf("[job][^][&][a b][c^d|e][%OS%]",
                                                "[job][^][&][a b][c^d|e][" + os + ']'));
        EXPECT_EQ(outcome.err, "");
    }
}

TEST_F(WindowsProcesses, TheShellRunsUnderASecondCopyOfTheUtility) {
    const kit::Outcome traced = run({"exec", "-vw", "echo", "a&b"});
    EXPECT_THAT(traced.out, testing::HasSubstr("\\zonetool.exe exec -fw "));
    EXPECT_THAT(traced.out, testing::HasSubstr("\\cmd.exe /C echo ^\"a^&b^\"\n\n"));
    EXPECT_THAT(traced.out, testing::EndsWith("\n\"a&b\"\r\n"));
    EXPECT_THAT(traced.out, testing::HasSubstr(
                                "FRVexec : could not find an executable file for 'echo a&b'\n\n"));

    expect_output({"exec", "-w", "echo one& echo two"}, "one\r\ntwo\r\n");
    const kit::Outcome typed =
        scratch.run("zonetool", {.arguments = {"exec", "-Sw"}, .input = "echo typed\r\nexit\r\n"});
    EXPECT_THAT(typed.out, testing::HasSubstr("typed\r\n"));
}

TEST_F(WindowsProcesses, ALineOfTheLongestLengthIsStarted) {
    add("true.exe");
    expect_output({"exec", "-w", "true", std::string(122, '&')},
                  "[true][" + std::string(122, '&') + "]");
}

TEST_F(WindowsProcesses, AChildIsWatchedAndKilledByThePrintedId) {
    const int process = start_sleeper("-s");
    const Held held(process);
    const std::string id = format_text("%X", process);
    const std::string shown = format_text("Fravel process %8X", process);
    expect({
        {{"stat", id}, 1, shown + " is running"},
        {{"kill", id}, 0},
        {{"stat", id}, 0, shown + " is NOT running"},
        {{"kill", id}, failed, "", "Could not kill " + shown + "\n"},
    });
}

TEST_F(WindowsProcesses, KillingAScriptEndsWhatItRunsAndNothingElse) {
    const std::string worker = add_sleeper("worker.exe");
    kit::write_file(tools + "/job.bat",
                    "@\"" + worker + "\" worker.id\r\n@\"" + worker + "\" went_on\r\n");
    const int bystander = start_sleeper("-s");
    const int job = printed_id(run({"exec", "job"}));
    for (int i = 0; i < 3000 && !kit::exists("worker.id"); ++i) platform::sleep_milliseconds(10);
    const int process = std::stoi(kit::read_file("worker.id"));

    expect({{{"kill", format_text("%X", job)}, 0}});
    EXPECT_NE(ws_process_state(process), platform::ProcessState::running);
    platform::sleep_milliseconds(500);
    EXPECT_FALSE(kit::exists("went_on"));
    EXPECT_TRUE(ws_kill_process(bystander));
}

/// The id that a sleeper wrote to the file, once it has; 0 when none has within a minute.
int id_written_to(const std::string& file) {
    for (int i = 0; i < 6000 && !kit::exists(file); ++i) platform::sleep_milliseconds(10);
    EXPECT_TRUE(kit::exists(file)) << "no process wrote its id to " << file << " within a minute";
    return kit::exists(file) ? std::stoi(kit::read_file(file)) : 0;
}

TEST_F(WindowsProcesses, KillingAScriptEndsWhatItStartedAlsoWhereAProcessBetweenHasEnded) {
    add_sleeper("started.exe");
    const std::string worker = add_sleeper("worker.exe");
    // The inner script starts a program that it does not wait for, and ends.
    kit::write_file("inner.bat", "@start \"\" /b started started.id\r\n");
    kit::write_file(tools + "/job.bat",
                    "@cmd /d /c inner.bat\r\n@\"" + worker + "\" worker.id\r\n");
    const int job = printed_id(run({"exec", "job"}));
    const int background = id_written_to("started.id");
    const int foreground = id_written_to("worker.id");

    expect({{{"kill", format_text("%X", job)}, 0}});
    EXPECT_NE(ws_process_state(background), platform::ProcessState::running);
    EXPECT_NE(ws_process_state(foreground), platform::ProcessState::running);
    for (const int process : {background, foreground}) {
        if (ws_process_state(process) == platform::ProcessState::running) {
            static_cast<void>(ws_kill_process(process));
        }
    }
}

TEST_F(WindowsProcesses, ANewConsoleOrNoneTakesTheOutputAwayAndAWaitStillWaits) {
    for (const std::string options : {"-c", "-i", "-d", "-dc"}) {
        const int process = start_sleeper(options);
        EXPECT_EQ(ws_process_state(process), platform::ProcessState::running) << options;
        EXPECT_TRUE(ws_kill_process(process)) << options;
    }
    add("talker.exe");
    expect_output({"exec", "-w", "talker"}, "[talker]");
    for (const std::string options : {"-wc", "-wi", "-wd"})
        expect_output({"exec", options, "talker"}, "");
    expect_output({"exec", "-wd", "echo", "lost"}, "");
}

/// What a caller reads of exec's standard output and error through a pipe, to the end, as a
/// front-end that keeps the output does. When the end has not come within the time, the test fails
/// and exec is ended, and what it printed so far is given.
std::string read_to_end(const Words& arguments, int seconds) {
    SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                    .lpSecurityDescriptor = nullptr,
                                    .bInheritHandle = TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    EXPECT_TRUE(::CreatePipe(&reading, &writing, &inheritable, 0));
    ::SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);

    std::wstring line = platform::windows::wide('"' + kit::program_path("zonetool") + '"');
    for (const std::string& word : arguments) line += L' ' + platform::windows::wide(word);
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = writing;
    startup.hStdError = writing;
    PROCESS_INFORMATION started{};
    const bool created = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &started) != 0;
    ::CloseHandle(writing);
    EXPECT_TRUE(created);

    std::string text;
    bool ended = !created;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        DWORD waiting = 0;
        if (::PeekNamedPipe(reading, nullptr, 0, nullptr, &waiting, nullptr) == 0) {
            ended = true;
        } else if (waiting == 0) {
            platform::sleep_milliseconds(20);
        } else {
            std::string part(waiting, '\0');
            DWORD count = 0;
            ended = ::ReadFile(reading, part.data(), waiting, &count, nullptr) == 0;
            text.append(part, 0, count);
        }
    }
    ::CloseHandle(reading);
    if (created) {
        ::TerminateProcess(started.hProcess, 1);
        ::CloseHandle(started.hProcess);
        ::CloseHandle(started.hThread);
    }
    if (!ended) {
        ADD_FAILURE() << "the output of zonetool " << joined(arguments) << " had not ended after "
                      << seconds << " s";
    }
    return text;
}

TEST_F(WindowsProcesses, ADetachedProgramLeavesTheOutputOfItsCallerAlone) {
    add_sleeper("sleeper.exe");
    // Well within the sleeper's minute, even on a machine that is busy.
    const std::string printed = read_to_end({"exec", "-d", "sleeper"}, 40);
    const std::size_t id = printed.find("Fravel Process ");
    ASSERT_NE(id, std::string::npos) << printed;
    const int process = std::stoi(printed.substr(id + sizeof "Fravel Process"), nullptr, 16);
    EXPECT_EQ(printed, format_text("Fravel Process %8X running\n", process));
    EXPECT_EQ(ws_process_state(process), platform::ProcessState::running);
    EXPECT_TRUE(ws_kill_process(process));
}

TEST_F(WindowsProcesses, TheLauncherGivesExitCodesAndHandsOnTheStandardStreams) {
    Launcher launcher;
    launcher.before_next_creation([](Words& command, platform::StartOptions& options) {
        command.back() = "exit 7";
        EXPECT_EQ(options.title, "title");
    });
    const Words command = {"cmd.exe", "/C", "exit 1"};
    EXPECT_EQ(launcher.wsystem(command, "title", WS_FORCE | WS_EXIT_CODE | WS_ICONIFY), 7);
    EXPECT_EQ(launcher.wsystem(command, "", WS_FORCE | WS_EXIT_CODE), 1);

    // A new console takes the output of its process, unless the standard handles go with it.
    const auto shown = [&](StartFlags flags) {
        return scratch
            .run_forked([&] {
                static_cast<void>(Launcher().wsystem({"cmd.exe", "/C", "echo shown"}, "", flags));
            })
            .out;
    };
    EXPECT_EQ(shown(WS_FORCE | WS_WAIT | WS_NEW_CONSOLE), "");
    EXPECT_EQ(shown(WS_FORCE | WS_WAIT | WS_NEW_CONSOLE | WS_STD_HANDLES), "shown\r\n");
}

}  // namespace
}  // namespace fravel::zonetool
