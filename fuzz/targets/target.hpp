// The ways in which outside bytes enter the system, for the fuzzer and for the tests that replay
// its findings.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/targets/input.hpp"

namespace fravel::fuzz {

/// No input of a few kilobytes has a reason to make a larger file.
inline constexpr std::int64_t largest_file = 256 << 20;

struct Target {
    std::string_view name;        ///< Also that of its folder in fuzz/inputs.
    void (*run)();                ///< Works on the files of the current directory.
    void (*prepare)() = nullptr;  ///< Writes sound files, which those of the input replace.
};

[[nodiscard]] std::span<const Target> all_targets();

/// Empties the directory, makes it the work zone, the temporary directory and the first place for
/// options, and runs the target on the input there. Whatever this throws is a fault.
void run_input(const Target& target, const Input& input, const std::string& zone);

/// Whether the step returned. A stop and an input/output error are sound answers to bad input.
bool ends_normally(const std::function<void()>& step);

// libraries.cpp

void read_record_file();
void use_zone_and_journal();
void use_configuration();
void read_tool_files();

// programs.cpp

void run_cadconv();
void run_surfprep_and_facetmk();
void run_facetmk();
void run_edgechain();
void run_flatfin();
void run_holder();
void use_surface_base();

/// Toolpath 7 with its tool, frame and holder, a part and its sweeps.
void write_sound_job();

}  // namespace fravel::fuzz
