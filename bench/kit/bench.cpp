/*
 * Times work in processor seconds and prints each figure beside its target. Measurements are
 * registered through add_measurement while variables at namespace scope are initialised, before
 * main runs them. The benchmark library only selects and starts them; the figures come from
 * seconds(). A missed target changes the printed word, not the exit status.
 */
#include "bench/kit/bench.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace fravel::bench {
namespace {

// Adds user and system time. RUSAGE_CHILDREN counts a child only once it has ended and been waited
// for, so timed work must wait for the programs it starts.
double processor_seconds() {
    double total = 0;
    for (const auto who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        for (const timeval time : {usage.ru_utime, usage.ru_stime}) {
            total += static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
        }
    }
    return total;
}

void report(std::string_view what, double measured, const char* bound, double target, bool met) {
    std::printf("  %-76s %8.2f  %s %-5g %s\n", std::string(what).c_str(), measured, bound, target,
                met ? "met" : "MISSED");
    std::fflush(stdout);
}

/// The measurements print their own lines.
class SilentReporter : public benchmark::BenchmarkReporter {
    // Returning false here would make the library skip the benchmarks.
    bool ReportContext(const Context& /*context*/) override { return true; }
    void ReportRuns(const std::vector<Run>& /*runs*/) override {}
};

}  // namespace

// The least time is the one least disturbed by other load. With no tries the result is infinity.
double seconds(const std::function<void()>& work, int tries, const std::function<void()>& prepare) {
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < tries; ++i) {
        if (prepare) prepare();
        const double start = processor_seconds();
        work();
        least = std::min(least, processor_seconds() - start);
    }
    return least;
}

void at_least(std::string_view what, double measured, double target) {
    report(what, measured, "at least", target, measured >= target);
}

void at_most(std::string_view what, double measured, double target) {
    report(what, measured, "at most ", target, measured <= target);
}

bool add_measurement(const char* name, void (*measure)()) {
    benchmark::RegisterBenchmark(name, [measure](benchmark::State& state) {
        while (state.KeepRunning()) measure();
    })->Iterations(1);
    return true;
}

}  // namespace fravel::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fravel::bench::SilentReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
