// What the check tells the user: on the console, and in the journals.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/space/box.hpp"
#include "programs/holder/collision/detector.hpp"
#include "programs/holder/run/job.hpp"

namespace fravel::holder {

inline constexpr std::string_view version = "1.43 11/19/99";

/// The outcome of a pass.
struct Findings {
    std::int64_t tested = 0;
    Statistics statistics;
    double depth_to_clear = 0;  ///< The greatest depth of any Point, tested or skipped.
};

/// The figures that the user acts on, unscaled. Shown without decimals, they never understate.
struct Advice {
    double depth = 0;        ///< Of the deepest collision.
    double free_length = 0;  ///< The effective length at which nothing collides.
};

[[nodiscard]] Advice advice_for(const Job& job, const Findings& findings);

void print_banner();
void print_parameters(const Job& job, const Holder& holder, std::int64_t location_count,
                      const Box& part);
void print_results(const Job& job, const Holder& holder, const Findings& findings);

/// Marks the toolpath's check as free of failures. Like `record_results`, it throws
/// `platform::IoError` when the journal cannot be written.
void record_start(const Job& job);
void record_results(const Job& job, const Holder& holder, const Findings& findings);

}  // namespace fravel::holder
