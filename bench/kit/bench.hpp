// Speed targets are ratios between two things measured in the same run, or amounts of memory.
//
//     FRAVEL_BENCH(reading) {
//         const double plain = bench::seconds([&] { ... });
//         const double ours = bench::seconds([&] { ... });
//         bench::at_least("reading, times as fast as fscanf", plain / ours, 3);
//     }
#pragma once

#include <functional>
#include <string_view>

#include <benchmark/benchmark.h>

namespace fravel::bench {

/// Processor seconds that `work` takes, with the programs it runs: the least of several tries.
/// `prepare` runs before each try and is not counted.
[[nodiscard]] double seconds(const std::function<void()>& work, int tries = 3,
                             const std::function<void()>& prepare = {});

/// Prints a measured figure beside its target.
void at_least(std::string_view what, double measured, double target);
void at_most(std::string_view what, double measured, double target);

bool add_measurement(const char* name, void (*measure)());

}  // namespace fravel::bench

#define FRAVEL_BENCH(name)                                       \
    void measure_##name();                                       \
    [[maybe_unused]] const bool added_##name =                   \
        ::fravel::bench::add_measurement(#name, measure_##name); \
    void measure_##name()
