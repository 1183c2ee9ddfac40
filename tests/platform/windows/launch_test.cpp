// Other processes on Windows, where a ".bat" script runs in the command shell, which reads the
// arguments of a script anew: a word that holds a double quote cannot reach a script whole.
#include "tests/platform/launch.hpp"

#include <algorithm>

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

}  // namespace
}  // namespace fravel::platform
