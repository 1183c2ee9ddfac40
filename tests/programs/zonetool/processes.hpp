// What the tests of exec, stat and kill share on every host.
#pragma once

#include <string>
#include <vector>

#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"
#include "tests/programs/zonetool/utility.hpp"

namespace fravel::zonetool {

/// Programs, procedures and scripts all lie in a folder whose name a shell would misread.
class Processes : public Utility {
protected:
    Processes() {
        kit::set_variable("EXEPATH", search_list({tools, scratch.home("bin")}));
        kit::set_variable("PROCDATAPATH", tools);
    }

    /// The directories as the value of a variable such as PATH.
    static std::string search_list(const std::vector<std::string>& directories) {
        std::string list;
        for (const std::string& directory : directories) {
            list +=
                (list.empty() ? "" : std::string(1, platform::search_list_separator)) + directory;
        }
        return list;
    }

    /// The id that exec printed, after checking the line that holds it.
    static int printed_id(const kit::Outcome& outcome) {
        const int process = std::stoi(outcome.out.substr(sizeof "Fravel Process"), nullptr, 16);
        EXPECT_EQ(outcome.out, platform::format_text("Fravel Process %8X running\n", process));
        return process;
    }

    const std::string tools = scratch.root("Bob's & tools");
};

}  // namespace fravel::zonetool
