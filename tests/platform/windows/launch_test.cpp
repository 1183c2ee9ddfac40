// Other processes on Windows, where a ".bat" script runs in the command shell, which reads the
// arguments of a script anew: a word that holds a double quote cannot reach a script whole.
#include "tests/platform/launch.hpp"

#include <algorithm>

#include "platform/os/clock.hpp"
#include "platform/os/windows/process_tree.hpp"
#include "tests/kit/files.hpp"

namespace fravel::platform {
namespace {

TEST_F(Launch, AScriptPassesOnEachWordWholeThroughTheShellOrStartedByName) {
    std::string relay = echo;
    std::ranges::replace(relay, '/', '\\');
    const std::string script = scratch.root("relay.bat");
    kit::write_file(script, "@\"" + relay + "\" %*\r\n");

    // Wine's command shell, unlike that of Windows, expands a "%" again in a script's arguments.
    std::vector<std::string> words;
    std::ranges::copy_if(awkward_words, std::back_inserter(words), [](const std::string& word) {
        return word.find_first_of("\"%") == std::string::npos;
    });
    const std::string shown = "[fravel_echo]" + in_brackets(words) + "(0)";
    EXPECT_EQ(run(through_shell(shell_command(shell_call(shell(), script), words))).out, shown);

    // Started by name, a script would get its words as they stand, open to the shell.
    words.insert(words.begin(), script);
    EXPECT_EQ(run(words).out, shown);
}

TEST_F(Launch, TheCommandShellRunsNoCommandsOfTheRegistrys) {
    // Both the command that the shell runs and ends, and words that the shell reads as they stand.
    std::string program = sleeper;
    std::ranges::replace(program, '/', '\\');
    const std::vector<std::string> roads[] = {
        {shell(), "/C", shell_command(shell_call(shell(), sleeper), {{"shell.id"}})},
        {shell(), "/K", program, "shell.id"}};
    for (const std::vector<std::string>& words_given : roads) {
        const std::string& option = words_given[1];
        kit::remove("shell.id");
        const std::optional<ProcessId> started = start_process(words_given, {});
        ASSERT_TRUE(started) << option;
        // The shell runs while the program that it has started does.
        for (int i = 0; i < 3000 && !kit::exists("shell.id"); ++i) sleep_milliseconds(10);
        const std::vector<std::string> words = process_command(*started);
        EXPECT_TRUE(terminate_process_tree(*started)) << option;
        ASSERT_GE(words.size(), 2U) << option;
        EXPECT_EQ(words[1], "/D") << option;
    }
}

TEST(ProcessTree, AChildIsCreatedAfterAParentWhoseStartIsKnown) {
    using windows::ListedProcess;
    const std::vector<windows::ProcessStart> parents = {{10, 100}, {20, std::nullopt}};
    constexpr ProcessId self = 99;
    const std::vector<ListedProcess> listed = {
        {{11, 150}, 10},          {{12, 100}, 10},
        {{13, 50}, 10},            // got the id of a parent that had ended before it started
        {{14, std::nullopt}, 10},  // cannot be asked
        {{21, 200}, 20},           // its parent's start is unknown: perhaps a stranger with that id
        {{20, 150}, 10},          {{self, 150}, 10},
        {{31, 150}, 30},
    };
    EXPECT_EQ(windows::children_among(listed, parents, self), (std::vector<ProcessId>{11, 12}));
}

}  // namespace
}  // namespace fravel::platform
