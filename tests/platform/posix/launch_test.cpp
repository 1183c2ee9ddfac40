// Other processes on a POSIX host, where a ".bat" script is a shell script.
#include "tests/platform/launch.hpp"

#include "tests/kit/files.hpp"

namespace fravel::platform {
namespace {

TEST_F(Launch, AScriptNeedsNoRunBitAndPassesOnEachWordWhole) {
    const std::string script = scratch.root("relay.bat");
    kit::write_file(script, "exec '" + echo + "' \"$@\"\n");
    const std::string command = shell_command(shell_call(shell(), script), awkward_words);
    EXPECT_EQ(run(through_shell(command)).out,
              "[fravel_echo]" + in_brackets(awkward_words) + "(0)");
}

}  // namespace
}  // namespace fravel::platform
