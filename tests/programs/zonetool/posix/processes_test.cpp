// The sub-commands exec, stat and kill on a POSIX host, where programs and ".bat" scripts are shell
// scripts, a new console is a new session and a process ends by a signal.
#include "tests/programs/zonetool/processes.hpp"

#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>

#include "platform/os/clock.hpp"
#include "platform/os/process.hpp"
#include "programs/zonetool/processes/wsystem.hpp"

namespace fravel::zonetool {
namespace {

using platform::format_text;

class PosixProcesses : public Processes {
protected:
    PosixProcesses() {
        kit::set_variable("PATH", tools + ":/bin:/usr/bin");
        kit::set_variable("FRVCMD", add("interpreter"));
    }

    /// Unless given another body, the file prints its name and its arguments.
    std::string add(const std::string& name, std::string body = "") const {
        if (body.empty()) body = "printf '[%s]' " + name + " \"$@\"";
        const std::string path = tools + "/" + name;
        kit::write_file(path, "#!/bin/sh\n" + body + "\n");
        if (!name.ends_with(".bat")) chmod(path.c_str(), 0755);
        return path;
    }

    /// Starts a program that waits, and gives its id.
    int start_sleeper(const std::string& options) const {
        add("sleeper", "exec sleep 60");
        const kit::Outcome outcome = run({"exec", options, "sleeper"});
        EXPECT_EQ(outcome.exit_code, 0);
        return printed_id(outcome);
    }
};

TEST_F(PosixProcesses, ANameIsAProcedureAProgramAScriptOrAShellCommandInThatOrder) {
    const std::pair<const char*, const char*> steps[] = {{"true.bat", "[true.bat][a]"},
                                                         {"true", "[true][a]"},
                                                         {"true.exe", "[true.exe][a]"},
                                                         {"true.prc", "[interpreter][true][a]"}};
    expect({{{"exec", "-w", "true", "a"}}});
    for (const auto& [file, out] : steps) {
        add(file);
        expect({{{"exec", "-w", "true", "a"}, 0, out}});
    }
    add("cmdwin01");
    kit::set_variable("FRVCMD", "missing");
    expect({{{"exec", "-w", "true"}, 0, "[cmdwin01][true]"}});
}

TEST_F(PosixProcesses, ArgumentsArriveWholeAndUnchangedByEveryRoad) {
    const std::string program = add("program");
    const std::string script = add("script.bat");
    add("job.prc");
    const std::pair<Words, std::string> roads[] = {
        {{"program"}, "[program]"},
        {{"PROGRAM"}, "[program]"},
        {{"program x  y"}, "[program][x][y]"},
        {{"job"}, "[interpreter][job]"},
        {{"script"}, "[script.bat]"},
        {{script}, "[script.bat]"},
        {{"?EXE\\Script.bat"}, "[script.bat]"},
        {{program}, "[program]"},
        {{"-f", program}, "[program]"},
        {{"printf", "[%s]"}, ""},
    };
    for (const auto& [command, head] : roads) {
        Words words = {"exec", "-w"};
        words.insert(words.end(), command.begin(), command.end());
        words.insert(words.end(), {"a  b", "", "$HOME;`id` >x *", "it's\\", "-v", "\"'q'\""});
        expect({{words, 0, head + "[a  b][][$HOME;`id` >x *][it's\\][-v]['q']"}});
    }
}

TEST_F(PosixProcesses, AFirstWordThatNamesAFileRunsItWhateverItsBlanks) {
    for (const std::string file : {"my tools/mark it", "mark it", "my tools/mark"}) {
        kit::write_file(file, "#!/bin/sh\nprintf '[%s]' mark \"$@\"\n");
        chmod(file.c_str(), 0755);
    }
    const std::pair<Words, std::string> lines[] = {
        {{"my tools/mark it", "x y", "it's"}, "[mark][x y][it's]"},
        {{"mark it", "x y"}, "[mark][x y]"},
        {{"my tools/mark", "x y"}, "[mark][x y]"},
        {{"my tools/mark it"}, "[mark]"},
        {{"printf [%s] my tools/mark", "x y"}, "[my][tools/mark][x y]"},
    };
    for (const auto& [command, out] : lines) {
        Words words = {"exec", "-w"};
        words.insert(words.end(), command.begin(), command.end());
        expect({{words, 0, out}});
    }
}

TEST_F(PosixProcesses, TheShellRunsUnderASecondCopyOfTheUtility) {
    const std::string traces = run({"exec", "-vw", "echo", "a b"}).out;
    const std::string launch = scratch.home("bin/zonetool") + " exec -fw /bin/sh -c echo 'a b'";
    EXPECT_TRUE(traces.ends_with("\nFRVexec : " + launch + "\n\na b\n")) << traces;
    EXPECT_NE(traces.find("FRVexec : could not find an executable file for 'echo a b'\n\n"),
              std::string::npos);

    expect({{{"exec", "-w", "echo one | tr o O"}, 0, "One\n"}});
    EXPECT_EQ(scratch.run("zonetool", {.arguments = {"exec", "-Sw"}, .input = "echo typed\n"}).out,
              "typed\n");
}

TEST_F(PosixProcesses, ALineOfTheLongestLengthIsStarted) {
    expect({{{"exec", "-w", "true", std::string(122, '&')}}});
}

TEST_F(PosixProcesses, AChildIsWatchedAndKilledByThePrintedId) {
    const int process = start_sleeper("-s");
    const std::string id = format_text("%X", process);
    const std::string shown = format_text("Fravel process %8X", process);
    expect({
        {{"stat", id}, 1, shown + " is running"},
        {{"kill", id}, 0},
        {{"stat", id}, 0, shown + " is NOT running"},
        {{"kill", id}, failed, "", "Could not kill " + shown + "\n"},
    });
}

TEST_F(PosixProcesses, KillingAScriptEndsWhatItRunsAndNothingElse) {
    add("worker", "echo $$ > draft; mv draft worker.id; exec sleep 60");
    add("job.bat", "worker; touch went_on");
    const int bystander = start_sleeper("-s");
    const std::string id = run({"exec", "job"}).out.substr(sizeof "Fravel Process", 8);
    for (int i = 0; i < 3000 && !kit::exists("worker.id"); ++i) platform::sleep_milliseconds(10);
    const int worker = std::stoi(kit::read_file("worker.id"));

    expect({{{"kill", id}, 0}});
    EXPECT_EQ(ws_process_state(worker), platform::ProcessState::ended);
    EXPECT_FALSE(kit::exists("went_on"));
    EXPECT_TRUE(ws_kill_process(bystander));
}

TEST_F(PosixProcesses, KillingAScriptEndsWhatItStartedAlsoWhereAProcessBetweenHasEnded) {
    for (const std::string name : {"started", "worker"}) {
        add(name,
            "echo $$ > " + name + ".draft; mv " + name + ".draft " + name + ".id; exec sleep 60");
    }
    // The inner script starts a program that it does not wait for, and ends.
    add("inner.bat", "started &");
    add("job.bat", "sh \"$(dirname \"$0\")/inner.bat\"; worker");
    const std::string id = run({"exec", "job"}).out.substr(sizeof "Fravel Process", 8);
    const auto written_id = [](const std::string& file) {
        for (int i = 0; i < 6000 && !kit::exists(file); ++i) platform::sleep_milliseconds(10);
        EXPECT_TRUE(kit::exists(file))
            << "no process wrote its id to " << file << " within a minute";
        return kit::exists(file) ? std::stoi(kit::read_file(file)) : 0;
    };
    const int background = written_id("started.id");
    const int foreground = written_id("worker.id");

    expect({{{"kill", id}, 0}});
    EXPECT_NE(ws_process_state(background), platform::ProcessState::running);
    EXPECT_NE(ws_process_state(foreground), platform::ProcessState::running);
    for (const int process : {background, foreground}) {
        if (ws_process_state(process) == platform::ProcessState::running) {
            static_cast<void>(ws_kill_process(process));
        }
    }
}

TEST_F(PosixProcesses, AnEndedProcessDoesNotRunWhetherReapedOrNot) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    const Case ended = {{"stat", format_text("%x", child)},
                        0,
                        format_text("Fravel process %8X is NOT running", child)};
    siginfo_t unused;
    ASSERT_EQ(waitid(P_PID, child, &unused, WEXITED | WNOWAIT), 0);
    expect({ended});
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    expect({ended});
}

/// A child whose first thread ends while another one sleeps on.
pid_t start_without_first_thread() {
    const pid_t child = fork();
    if (child == 0) {
        pthread_t sleeper{};
        const auto sleep_then_end = [](void*) -> void* {
            sleep(60);
            _exit(0);
        };
        if (pthread_create(&sleeper, nullptr, sleep_then_end, nullptr) != 0) _exit(1);
        // As pthread_exit would, but without unwinding through the test framework.
        syscall(SYS_exit, 0);
    }
    return child;
}

/// Whether the kernel shows the first thread of the process as ended, within a few seconds.
bool shows_first_thread_ended(pid_t process) {
    for (int i = 0; i < 3000; ++i) {
        const std::string status = kit::read_file(format_text("/proc/%d/stat", process));
        if (status.find(") Z ") != std::string::npos) return true;
        platform::sleep_milliseconds(1);
    }
    return false;
}

TEST_F(PosixProcesses, AProcessRunsWhileAnyOfItsThreadsDoes) {
    const pid_t child = start_without_first_thread();
    ASSERT_TRUE(shows_first_thread_ended(child));
    const std::string id = format_text("%X", child);
    const std::string shown = format_text("Fravel process %8X", child);
    expect({
        {{"stat", id}, 1, shown + " is running"},
        {{"kill", id}, 0},
        {{"stat", id}, 0, shown + " is NOT running"},
    });
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(PosixProcesses, AKillThatTheProcessOutlastsIsAFailure) {
    // The first process of a namespace ignores the signal when it comes from inside.
    const Words namespace_of_its_own = {"--user",       "--map-root-user", "--pid", "--fork",
                                        "--mount-proc", "/bin/sh",         "-c"};
    const auto in_namespace = [&](const std::string& command) {
        Words words = namespace_of_its_own;
        words.insert(words.end(), {command, self});
        return scratch.run("/usr/bin/unshare", {.arguments = words});
    };
    if (!kit::exists("/usr/bin/unshare") || in_namespace("true").exit_code != 0) {
        GTEST_SKIP() << "no namespace of its own can be made for a process here";
    }
    const kit::Outcome outcome = in_namespace("\"$0\" kill 1; echo $?");
    EXPECT_EQ(outcome.out, "255\n");
    EXPECT_EQ(outcome.err, format_text("Could not kill Fravel process %8X\n", 1));
}

TEST_F(PosixProcesses, AConsoleOfItsOwnIsASessionAndADetachedChildHasNoStreams) {
    for (const std::string options : {"-s", "-c", "-i", "-d"}) {
        const int process = start_sleeper(options);
        EXPECT_EQ(getsid(process) == process, options != "-s") << options;
        EXPECT_TRUE(ws_kill_process(process));
    }
    add("talker", "echo out; echo err >&2; touch done");
    expect({{{"exec", "-wdc", "talker"}}});
    EXPECT_TRUE(kit::exists("done"));
    expect({{{"exec", "-wc", "talker"}, 0, "out\n", "err\n"}});
}

/// What a caller reads of exec's standard output and error through a pipe, to the end, as a
/// front-end that keeps the output does. When the end has not come within the time, the test fails
/// and exec is ended, and what it printed so far is given.
std::string read_to_end(const std::string& self, const Words& arguments, int seconds) {
    std::array<int, 2> pipe_ends{};
    if (pipe(pipe_ends.data()) != 0) throw std::runtime_error("no pipe");
    const pid_t exec = fork();
    if (exec == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        dup2(pipe_ends[1], STDERR_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        std::vector<char*> words = {const_cast<char*>(self.c_str())};
        for (const std::string& word : arguments) words.push_back(const_cast<char*>(word.c_str()));
        words.push_back(nullptr);
        execv(self.c_str(), words.data());
        _exit(127);
    }
    close(pipe_ends[1]);

    std::string text;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{.fd = pipe_ends[0], .events = POLLIN, .revents = 0};
        if (poll(&ready, 1, 20) <= 0) continue;
        std::array<char, 256> part{};
        const ssize_t count = read(pipe_ends[0], part.data(), part.size());
        ended = count <= 0;
        if (count > 0) text.append(part.data(), static_cast<std::size_t>(count));
    }
    close(pipe_ends[0]);
    kill(exec, SIGKILL);
    waitpid(exec, nullptr, 0);
    if (!ended) {
        ADD_FAILURE() << "the output of zonetool " << joined(arguments) << " had not ended after "
                      << seconds << " s";
    }
    return text;
}

TEST_F(PosixProcesses, ADetachedProgramLeavesTheOutputOfItsCallerAlone) {
    add("sleeper", "exec sleep 60");
    const std::string printed = read_to_end(self, {"exec", "-d", "sleeper"}, 40);
    ASSERT_TRUE(printed.starts_with("Fravel Process ")) << printed;
    const int process = std::stoi(printed.substr(sizeof "Fravel Process"), nullptr, 16);
    EXPECT_EQ(printed, format_text("Fravel Process %8X running\n", process));
    EXPECT_EQ(ws_process_state(process), platform::ProcessState::running);
    EXPECT_TRUE(ws_kill_process(process));
}

TEST_F(PosixProcesses, TheLauncherGivesExitCodesAndPassesOnNoIgnoredSignal) {
    platform::survive_failed_writes();
    Launcher launcher;
    launcher.before_next_creation([](Words& command, platform::StartOptions& options) {
        command.back() = "exit 7";
        EXPECT_EQ(options.title, "title");
    });
    const Words command = {"sh", "-c", "ulimit -c 0; kill -XFSZ $$"};
    EXPECT_EQ(launcher.wsystem(command, "title", WS_FORCE | WS_EXIT_CODE | WS_ICONIFY), 7);
    EXPECT_EQ(launcher.wsystem(command, "", WS_FORCE | WS_EXIT_CODE), 128 + SIGXFSZ);
}

}  // namespace
}  // namespace fravel::zonetool
