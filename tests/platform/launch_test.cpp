// Other processes: the words that reach them, their exit codes, their state and their end.
#include "tests/platform/launch.hpp"

#include "platform/os/clock.hpp"
#include "platform/os/process.hpp"
#include "tests/kit/files.hpp"

namespace fravel::platform {
namespace {

TEST_F(Launch, EachWordReachesAProgramWholeDirectlyOrThroughTheShell) {
    // The echo shows its own name as the first word, and run() appends the exit code, so the text
    // ends in "(0)".
    const std::string shown = "[fravel_echo]" + in_brackets(awkward_words) + "(0)";
    std::vector<std::string> direct = {echo};
    direct.insert(direct.end(), awkward_words.begin(), awkward_words.end());
    EXPECT_EQ(run(direct).out, shown);

    // Wine's command shell, unlike that of Windows, expands a variable between two "%" whatever
    // stands before them.
    std::vector<std::string> words = awkward_words;
    std::erase(words, "%PATH%");
    EXPECT_EQ(run(through_shell(shell_command(shell_call(shell(), echo), words))).out,
              "[fravel_echo]" + in_brackets(words) + "(0)");
}

TEST_F(Launch, TheExitCodeIsThatOfTheProcessWhichThisOneStarted) {
    // The shell ends with the code 7 that its command gives it, and that is the code of the
    // process started here.
    EXPECT_EQ(run(through_shell(shell_command("exit 7", {}))).out, "(7)");
    // A program that cannot be started yields no process id, and run() reports that in words
    // instead of a code.
    EXPECT_EQ(run({scratch.root("no such program")}).out, "(not started)");
    EXPECT_EQ(start_process({}, {}), std::nullopt);
    // This process is no child of itself, so there is no exit code to collect.
    EXPECT_EQ(wait_for_process(static_cast<ProcessId>(process_id())), std::nullopt);

    // Long ended, a process is still this one's to wait for: no other has taken its id meanwhile.
    const ProcessId ended = start_process(through_shell(shell_command("exit 7", {})), {}).value();
    // At most 3000 pauses of 10 ms, about 30 seconds. The loop asks for the state and does not
    // wait for the process, so the exit code is still there to be collected below.
    for (int i = 0; i < 3000 && process_state(ended) == ProcessState::running; ++i) {
        sleep_milliseconds(10);
    }
    sleep_milliseconds(200);
    EXPECT_EQ(wait_for_process(ended), 7);
    // The first wait collected the exit code, so a second one finds nothing.
    EXPECT_EQ(wait_for_process(ended), std::nullopt);
}

TEST_F(Launch, AProcessRunsUntilItIsEndedAndItsCommandCanBeRead) {
    const ProcessId process = start_process({{sleeper, "a b"}}, {}).value();
    EXPECT_EQ(process_state(process), ProcessState::running);
    // Under Wine, a process tells its command only once it has begun to run.
    std::vector<std::string> command = process_command(process);
    // At most 500 pauses of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && command.empty(); ++i) {
        sleep_milliseconds(10);
        command = process_command(process);
    }
    // This must stop the test on a mismatch, since front() and back() of an empty vector are
    // undefined.
    ASSERT_EQ(command.size(), 2);
    EXPECT_TRUE(command.front().ends_with("fravel_sleeper")) << command.front();
    EXPECT_EQ(command.back(), "a b");

    EXPECT_TRUE(terminate_process(process));
    // The process counts as ended before anyone has waited for it, and ending it again reports
    // false.
    EXPECT_EQ(process_state(process), ProcessState::ended);
    EXPECT_FALSE(terminate_process(process));
    EXPECT_NE(wait_for_process(process), std::nullopt);

    EXPECT_EQ(process_state(static_cast<ProcessId>(process_id())), ProcessState::running);
    EXPECT_EQ(process_state(0x7FFFFFFF), ProcessState::inaccessible);
    EXPECT_TRUE(process_command(0x7FFFFFFF).empty());
}

TEST_F(Launch, EndingATreeEndsAllBelowItAndNothingElse) {
    const ProcessId bystander = start_process({{sleeper}}, {}).value();
    // The second sleeper would start after the first had ended with success. The file "more" would
    // therefore show that something of the tree outlived its end.
    const std::string worker_then_more = shell_command(shell_call(shell(), sleeper), {{"worker"}}) +
                                         " && " +
                                         shell_command(shell_call(shell(), sleeper), {{"more"}});
    const ProcessId tree = start_process(through_shell(worker_then_more), {}).value();
    // The file shows that the worker runs, two levels below this process, and it holds the
    // worker's id. Ending the tree earlier could miss a worker not yet started.
    for (int i = 0; i < 3000 && !kit::exists("worker"); ++i) sleep_milliseconds(10);
    const auto worker = static_cast<ProcessId>(std::stol(kit::read_file("worker")));

    EXPECT_TRUE(terminate_process_tree(tree));
    // The worker is the shell's child, not this process's, so the test asks no more than that it
    // has stopped running.
    EXPECT_NE(process_state(worker), ProcessState::running);
    EXPECT_EQ(process_state(tree), ProcessState::ended);
    EXPECT_FALSE(terminate_process_tree(static_cast<ProcessId>(process_id())));
    // A shell that had survived gets half a second to start the second sleeper.
    sleep_milliseconds(500);
    EXPECT_FALSE(kit::exists("more"));

    EXPECT_EQ(process_state(bystander), ProcessState::running);
    EXPECT_TRUE(terminate_process(bystander));
    // Both ended children are collected, so that neither stays behind as a zombie on a POSIX host.
    static_cast<void>(wait_for_process(bystander));
    static_cast<void>(wait_for_process(tree));
}

}  // namespace
}  // namespace fravel::platform
