/*
 * Turns the current tool's parameters into a Job, then the description file of that job's toolpath
 * into a Holder. The toolpath number is taken first because later failures are recorded under it.
 * read_holder needs the finished job, whose scale applies to the holder's lengths and whose
 * tolerance widens the reference radius.
 */
#include "programs/holder/run/job.hpp"

#include <cmath>
#include <string>

#include "foundation/names/crenom.hpp"
#include "foundation/space/separator.hpp"
#include "programs/holder/run/failure.hpp"
#include "support/tool/liunite.hpp"

namespace fravel::holder {

Job read_job() {
    constexpr float largest_toolpath = 1e9F;
    const support::ToolData tool = support::lioutc();
    // The comparison is negated so that NaN is refused too. The limit keeps the cast to int in
    // range and leaves room for the 10000 that target_toolpath adds.
    if (!tool.has_data() || !(std::abs(tool.p(2)) < largest_toolpath)) {
        fail(std::nullopt, no_tool_data);
    }

    const auto toolpath = static_cast<int>(tool.p(2));
    const auto parameter = [&](int number) {
        if (!is_plausible(tool.p(number))) {
            fail(toolpath, invalid_parameter, "tool parameter " + std::to_string(number));
        }
        return tool.p(number);
    };
    if (!(parameter(91) > 0)) fail(toolpath, invalid_parameter, "tolerance : it must be positive");
    // A fraction in the mode is cut off, 2.9 giving 2, and a number outside 1 to 4 is kept and
    // only detects.
    return {.toolpath = toolpath,
            .mode = static_cast<TargetMode>(static_cast<int>(parameter(96))),
            .corner_radius = parameter(3),
            .cutter_radius = parameter(4),
            .allowance = parameter(10),
            .tolerance = parameter(91),
            .stock_allowance = parameter(92),
            .effective_length = parameter(93),
            .reference_radius = parameter(94),
            .overlap = parameter(95),
            .scale = support::echzon()};
}

Holder read_holder(const Job& job) {
    const std::string name = foundation::crenom_path(job.toolpath, ".hld");
    const std::optional<HolderType> type = gethold_type(name);
    if (!type) fail(job.toolpath, cannot_load_holder, name);

    if (type == HolderType::cylinder) {
        const std::optional<Cylinder> cylinder = gethold_cylinder(name, job.scale);
        if (!cylinder) fail(job.toolpath, cannot_load_holder, name);
        return {.profile = {{0, 0}, {cylinder->radius, 0}, {cylinder->radius, cylinder->length}},
                .cylinder = cylinder};
    }

    const std::optional<ProfileColumns> columns = gethold_profile(name, job.scale);
    if (!columns) fail(job.toolpath, cannot_load_profile, name);
    Holder holder{.profile = columns->pairs()};
    holder.profile.resize(profile_length(columns->radii));
    // Zero or less leaves the reference radius empty, which drops the reference region from the
    // report; 30 with a tolerance of 0.5 gives 30.5.
    if (job.reference_radius > 0) {
        holder.reference_radius = double{job.reference_radius} + job.tolerance;
    }
    return holder;
}

}  // namespace fravel::holder
