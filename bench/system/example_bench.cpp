// The example's mould through all six programs, as scripts/example takes it.
#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/kit/bench.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::example {
namespace {

namespace fs = std::filesystem;

// The order is that of the run: later programs, or the preparation for them, read what earlier
// ones have left.
constexpr std::array programs = {"cadconv",   "surfprep", "facetmk",
                                 "edgechain", "flatfin",  "holder"};
constexpr std::string_view filler_prefix = "other file ";

void run_or_throw(const kit::Scratch& scratch, const std::string& program,
                  const kit::RunOptions& options = {}) {
    const kit::Outcome outcome = scratch.run(program, options);
    if (outcome.exit_code != 0) {
        throw std::runtime_error(program + ": " + outcome.out + outcome.err);
    }
}

/// The zone's temporary directory, which the first program to ask numbers.
std::string temporary_directory(const kit::Scratch& scratch) {
    // The expanded name is the first line of the output; at(0) throws if there is none. The
    // directory may not exist yet, and creating one that does is no error.
    const kit::Outcome echo = scratch.run("zonetool", {.arguments = {"echo", "$TMP"}});
    if (echo.exit_code != 0) throw std::runtime_error(echo.out + echo.err);
    const std::string tmp = kit::lines_of(echo.out).at(0);
    fs::create_directories(tmp);
    return tmp;
}

/// Everything but the other files and the zone's number, as before the first run.
void clear(const std::string& directory) {
    // Keeping workzone.num keeps tmp valid from run to run. With a new number the programs could
    // look in another directory than the one that was cleared and filled.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(filler_prefix) && name != "workzone.num") fs::remove_all(entry);
    }
}

// The names run from "other file 0" upwards. They must begin with the prefix that clear spares, or
// the first clearing would empty the folders again.
void fill(const std::string& directory, int count) {
    for (int i = 0; i < count; ++i) {
        kit::write_file(directory + "/" + std::string(filler_prefix) + std::to_string(i), "");
    }
}

double seconds_of_the_example(const kit::Scratch& scratch, const std::string& tmp) {
    const auto run_all = [&] {
        for (const std::string program : programs) {
            // Preparation comes right before its program, not all at the start, since some inputs
            // are made from the results of the program before. It is therefore part of the time
            // measured.
            run_or_throw(scratch, STANDIN, {.arguments = {"prepare", program}});
            // cadconv alone is given answers on its input. The last two name the CAD file just
            // prepared and the surface file to write.
            const std::string answers =
                program == "cadconv" ? "1\n2\nmould.spa\nsurface.dat\n" : "";
            run_or_throw(scratch, program, {.input = answers});
            // A program may leave this file although its exit code is 0, so both are tested.
            if (kit::exists(tmp + "/erreur.tmp")) throw std::runtime_error(program + " stopped");
        }
    };
    // Both folders are cleared, so that no run finds the results of another one.
    return bench::seconds(run_all, 3, [&] {
        clear(scratch.zone());
        clear(tmp);
    });
}

FRAVEL_BENCH(example_in_full_folders) {
    const kit::Scratch scratch;
    const std::string tmp = temporary_directory(scratch);

    // The empty folders must be timed first, because clear leaves the other files where they are.
    const double empty = seconds_of_the_example(scratch, tmp);
    fill(scratch.zone(), 10'000);
    fill(tmp, 10'000);
    const double full = seconds_of_the_example(scratch, tmp);
    bench::at_most("the example in folders of 10,000 other files, times as long as in empty ones",
                   full / empty, 5);
}

}  // namespace
}  // namespace fravel::example
