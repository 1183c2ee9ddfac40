#pragma once

#include <string>
#include <vector>

namespace fravel::system_tests {

enum class Mishap {
    killed,
    disk_full,  ///< Every further write to a file fails.
};

struct Victim {
    std::vector<std::string> command;
    std::string input_file;                ///< Its standard input.
    std::vector<std::string> directories;  ///< Where it changes files.
};

/// Runs the command one system call at a time, and counts those that create, write, rename or
/// remove a file.
[[nodiscard]] int count_changes(const Victim& victim);

/// Runs it again, with a mishap right after one of those changes, counted from 1. Unlike a timer,
/// that reaches the same state each time. Returns the exit code, or minus the signal.
[[nodiscard]] int run_into(Mishap mishap, int change, const Victim& victim);

/// How many changes apart the tests stop a program, when they do at many.
[[nodiscard]] int moments_apart();

/// What `run_into` returns for a program that it has killed.
[[nodiscard]] int killed_exit_code();

}  // namespace fravel::system_tests
