// What the tests of other processes share.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "platform/os/launch.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::platform {

/// Words that a command line or a shell would misread.
inline const std::vector<std::string> awkward_words = {
    "a  b", "",        "x&y|z", "%PATH%", "50%",   "$HOME;`id`", "c^d",
    "e\\",  "(p)!<>*", "'",     "-v",     "it\"s", "q\\\"r",     "t\\\\"};

/// Each word in brackets, as the kit's echo shows it.
inline std::string in_brackets(std::span<const std::string> words) {
    std::string shown;
    for (const std::string& word : words) shown += '[' + word + ']';
    return shown;
}

/// The command shell along PATH.
inline std::string shell() {
    return std::string(command_shell().file_name);
}

/// The words that make the shell run the command.
inline std::vector<std::string> through_shell(const std::string& command) {
    return {shell(), std::string(command_shell().command_option), command};
}

class Launch : public testing::Test {
protected:
    /// What a process shows that a copy of this one starts, and then its exit code in brackets.
    [[nodiscard]] kit::Outcome run(const std::vector<std::string>& words) const {
        return scratch.run_forked([&] {
            const std::optional<ProcessId> process = start_process(words, {});
            const std::optional<int> code = process ? wait_for_process(*process) : std::nullopt;
            console_write(code ? format_text("(%d)", *code) : "(not started)");
        });
    }

    kit::Scratch scratch;
    const std::string echo = kit::kit_program_path("fravel_echo");
    const std::string sleeper = kit::kit_program_path("fravel_sleeper");
};

}  // namespace fravel::platform
