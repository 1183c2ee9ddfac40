/*
 * Turns the numbered parameters of the current tool into the settings of the run. settings_from
 * first makes sure that there are data, then derives the pass settings and the optional corner
 * settings, both of which build on the same flat radius. Values read through length_of are
 * checked, and a failure names the number of the parameter.
 */
#include "programs/flatfin/settings.hpp"

#include <algorithm>

#include "foundation/space/separator.hpp"
#include "platform/io/text.hpp"
#include "programs/flatfin/failures.hpp"

namespace fravel::flatfin {
namespace {

using support::ToolData;

/// The numbers of the tool parameters.
namespace parameter {
constexpr int toolpath = 2;
constexpr int corner_radius = 3;
constexpr int tool_radius = 4;
constexpr int pass_step = 7;
constexpr int allowance = 10;
constexpr int first_distance = 11;
constexpr int corner_margin = 110;
constexpr int height_offset = 111;
constexpr int all_passes = 112;
constexpr int pass_count = 113;
}  // namespace parameter

float length_of(const ToolData& tool, int number) {
    if (!is_plausible(tool.p(number))) {
        fail(Failure::tool_data,
             platform::format_text("outil.par: parameter %d is out of range", number));
    }
    return tool.p(number);
}

// The clamp comes first because converting a float beyond the range of int is undefined, and 2e9
// still fits in 32 bits. The fraction is dropped, so 3.7 gives 3.
int integer_of(const ToolData& tool, int number) {
    constexpr float largest = 2e9F;
    return static_cast<int>(std::clamp(tool.p(number), -largest, largest));
}

/// Nothing for a tool that gives no radius of its own: a ball of the corner radius.
std::optional<float> flat_radius(const ToolData& tool) {
    constexpr float least_tool_radius = 0.2F;
    const float radius = length_of(tool, parameter::tool_radius);
    if (radius <= least_tool_radius) return std::nullopt;
    // A tool radius of 10 with a corner radius of 2 leaves a flat of 8.
    return radius - length_of(tool, parameter::corner_radius);
}

PassSettings pass_settings(const ToolData& tool) {
    constexpr float least_radius_for_rounding = 2;
    constexpr int all_passes = 100;
    const float radius = flat_radius(tool).value_or(length_of(tool, parameter::corner_radius));
    // A nonzero all_passes parameter sets the count to 100, and the pass_count parameter is then
    // not read.
    return {
        .offset_radius = radius,
        .corner_radius = radius >= least_radius_for_rounding ? 1.0F : 0.0F,
        .step = tool.p(parameter::pass_step),
        .pass_count = tool.p(parameter::all_passes) != 0 ? all_passes
                                                         : integer_of(tool, parameter::pass_count),
        .first_distance = length_of(tool, parameter::first_distance),
    };
}

std::optional<CornerSettings> corner_settings(const ToolData& tool) {
    constexpr float widest_margin = 10;
    // Compared without length_of, so that an enormous margin switches the corners off instead of
    // ending the run.
    if (tool.p(parameter::corner_margin) > widest_margin) return std::nullopt;

    // With a tool radius of 10, a corner radius of 2, an allowance of 0.5 and a margin of 1, the
    // corner becomes 2.5 and the flat 8 + 1 = 9. A ball gets no margin.
    ToolShape shape{length_of(tool, parameter::corner_radius) +
                    length_of(tool, parameter::allowance)};
    if (const std::optional<float> flat = flat_radius(tool)) {
        shape.flat_radius = *flat + length_of(tool, parameter::corner_margin);
    }
    return CornerSettings{integer_of(tool, parameter::toolpath), shape};
}

}  // namespace

Settings settings_from(const ToolData& tool) {
    if (!tool.has_data()) fail(Failure::tool_data, "outil.par: no tool data");
    return {pass_settings(tool), corner_settings(tool), length_of(tool, parameter::height_offset)};
}

}  // namespace fravel::flatfin
