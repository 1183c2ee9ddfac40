// What the front-end asks to be checked.
#pragma once

#include <optional>

#include "programs/holder/files/gethold.hpp"
#include "support/tool/outildat.hpp"

namespace fravel::holder {

/// What is written besides the report. Any other number only detects.
enum class TargetMode { detect = 1, safe = 2, colliding = 3, both = 4 };

struct ParameterSizes {
    int count;
    int text_length;
};

/// The sizes of the tool parameter set.
[[nodiscard]] constexpr ParameterSizes dimpar() {
    return {.count = support::tool_parameter_count, .text_length = 80};
}

/// The next variant of a toolpath: n.m becomes n.m+1.
[[nodiscard]] constexpr int target_toolpath_number(int toolpath) {
    return toolpath + 10000;
}

/// The tool parameters that the check uses. Lengths are those of the calculation: scaled.
struct Job {
    int toolpath = 0;
    TargetMode mode = TargetMode::detect;
    float corner_radius = 0;
    float cutter_radius = 0;  ///< 0 for a ball-end cutter.
    float allowance = 0;
    float tolerance = 0;
    float stock_allowance = 0;
    float effective_length = 0;  ///< From the cutter's tip to the holder.
    float reference_radius = 0;
    float overlap = 0;
    float scale = 1;  ///< Of the work zone.

    /// From a length as the user sees it to that of the calculation, and back.
    [[nodiscard]] double scale_in(double length) const { return length * scale; }
    [[nodiscard]] double scale_out(double length) const { return length / scale; }

    /// The toolpath that receives the colliding moves when both files are written.
    [[nodiscard]] int target_toolpath() const { return target_toolpath_number(toolpath); }
};

/// The holder as its description file gives it.
struct Holder {
    Profile profile;
    std::optional<Cylinder> cylinder;

    /// A collision this near to the tool axis is reported apart.
    std::optional<double> reference_radius;
};

/// Reads the current tool's parameters, or fails the run.
[[nodiscard]] Job read_job();

/// Reads the holder of the job's toolpath, or fails the run.
[[nodiscard]] Holder read_holder(const Job& job);

}  // namespace fravel::holder
