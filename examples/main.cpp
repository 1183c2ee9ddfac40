// Stands in for the front-end and its other programs, in the work zone FRVZONE. scripts/example
// shows the order of the steps.
#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "examples/checks.hpp"
#include "examples/inputs.hpp"
#include "examples/picture.hpp"
#include "tests/kit/files.hpp"

namespace fravel::example {
namespace {

// Shown when the arguments are not a known command with one subject.
constexpr const char* usage = R"(usage: standin prepare <program>   writes the inputs of the program
       standin check <program>     checks its results and sums them up
       standin draw <file>         draws them all as SVG
)";

// Joins the two halves of a program's turn: what must be written before it starts and what is
// checked after it ends.
struct Step {
    std::string_view program;
    void (*prepare)();
    std::string (*check)();
};

// surfprep has an empty preparation, as it works from what is already in the zone. The entry still
// needs a function, since obey calls prepare without testing it.
constexpr std::array steps = {Step{"cadconv", write_cad_file, check_surface_file},
                              Step{"surfprep", [] {}, check_surface_base},
                              Step{"facetmk", write_facet_settings, check_model},
                              Step{"edgechain", write_limit_curve, check_limit},
                              Step{"flatfin", write_part_and_sweeps, check_passes},
                              Step{"holder", write_toolpath_and_holder, check_collision}};

/// False when there is no such command.
bool obey(std::string_view command, const std::string& subject) {
    // For draw the subject is a file and not a program, so the search may well find nothing. The
    // other two commands test for that before they use the step.
    const auto* const step = std::ranges::find(steps, subject, &Step::program);
    if (command == "draw") {
        kit::write_file(subject, picture());
    } else if (command == "prepare" && step != steps.end()) {
        step->prepare();
    } else if (command == "check" && step != steps.end()) {
        // The check runs before anything is printed, so one that throws leaves no summary on the
        // standard output.
        std::puts(step->check().c_str());
    } else {
        return false;
    }
    return true;
}

}  // namespace
}  // namespace fravel::example

int main(int argc, char** argv) {
    try {
        // Success alone returns 0. Wrong arguments fall through to the usage text and a failed
        // step to its message, and both end with 1.
        if (argc == 3 && fravel::example::obey(argv[1], argv[2])) return 0;
        std::fputs(fravel::example::usage, stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "standin: %s\n", failure.what());
    }
    return 1;
}
