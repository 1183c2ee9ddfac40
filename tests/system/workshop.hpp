// The example's mould in a scratch installation, used as a user does: with FRVHOME and FRVZONE
// alone.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/scratch.hpp"

namespace fravel::system_tests {

/// The programs that the mould goes through, in their order.
inline constexpr std::array programs = {"cadconv",   "surfprep", "facetmk",
                                        "edgechain", "flatfin",  "holder"};

/// The bytes of files, by names such as "zone/x.res" and "tmp/plans.bin".
using Files = std::map<std::string, std::string>;

/// The names of the files that differ, or that only one side has.
[[nodiscard]] std::vector<std::string> differences(const Files& a, const Files& b);

class Workshop : public testing::Test {
protected:
    Workshop();

    /// Makes a directory the work zone, and the current one.
    void enter_zone(const std::string& directory);

    /// The zone's temporary directory; the first call numbers the zone.
    const std::string& tmp();

    [[nodiscard]] static std::string path_of(const std::string& program);

    /// What the program reads from the console.
    [[nodiscard]] static std::string answers_for(const std::string& program);

    /// Whether a run has succeeded, by the signs that a front-end has.
    [[nodiscard]] bool has_succeeded(const kit::Outcome& outcome);

    /// Has the stand-in write the program's inputs. This and the next two throw on a failure.
    void prepare(const std::string& program);
    void run(const std::string& program);

    /// Prepares and runs every program that comes before that one; without a name, all.
    void run_all_before(const std::string& program = "");

    /// Everything in the zone and its temporary directory.
    [[nodiscard]] Files files();
    void restore(const Files& wanted);

    const kit::Scratch scratch;
    std::string zone;

private:
    std::string tmp_;
};

}  // namespace fravel::system_tests
