/*
 * Registers tools and gives the height at which each one rests on a point. defout numbers a tool
 * and has calpro tabulate its underside for the first four places; valpro reads that table, or
 * computes the height from the shape when the table is empty. Tables are indexed by squared
 * distance, so a lookup needs no square root.
 */
#include "programs/flatfin/slicer/gbtool.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "foundation/records/fichbin.hpp"
#include "platform/io/list_directed.hpp"
#include "platform/io/text.hpp"

namespace fravel::flatfin {
namespace {

constexpr double last_entry = 250000;
constexpr double reach_beyond_rim = 3;
constexpr std::size_t tools_with_profile = 4;

/// Keeps the square roots real up to the rim.
constexpr double rim_shift = 0.0002;

// The clamp keeps negative and far positions inside the table; the cast then rounds down.
std::size_t entry_number(double position) {
    return static_cast<std::size_t>(std::clamp(position, 0.0, last_entry));
}

RadialTable table_for(double radius, float filler) {
    const double reach = std::max(radius, 0.0) + reach_beyond_rim;
    // The entries span squared distances up to twice the square of the reach. For radius 7 the
    // reach is 10 and the scale 1250, so the last entry stands for 200, a distance of about 14.1.
    return {last_entry / (2 * reach * reach),
            std::vector<float>(entry_number(last_entry) + 1, filler)};
}

/// Half the chord of a circle at a distance from its centre.
double half_chord(double radius, double from_centre) {
    return std::sqrt(std::max(radius * radius - from_centre * from_centre, 0.0));
}

double height_above_underside(ToolShape shape, double from_axis) {
    if (from_axis >= shape.total_radius()) return beyond_rim;
    if (from_axis < shape.flat_radius) return shape.corner_radius;
    // With corner radius 2 and flat radius 3, a point 4 from the axis lies 1 from the circle's
    // centre, which gives a height of about 1.73.
    const double from_circle_centre = from_axis - std::max(shape.flat_radius, 0.0F);
    return half_chord(shape.corner_radius, from_circle_centre - rim_shift);
}

/// As the profile, for a tool that has none. Beyond the rim it is 0.
double computed_height(ToolShape shape, double distance_squared) {
    const double radius = shape.corner_radius;
    if (shape.flat_radius <= 0) {
        const double left = radius * radius - distance_squared;
        return left > 0 ? std::sqrt(left + 1e-6) : 0;
    }
    const double from_axis = std::sqrt(distance_squared);
    if (from_axis >= shape.total_radius()) return 0;
    if (from_axis <= shape.flat_radius) return radius;
    return half_chord(radius, from_axis - shape.flat_radius - rim_shift);
}

}  // namespace

float RadialTable::at(double distance_squared) const {
    return entries[entry_number(distance_squared * scale)];
}

int defout(ToolTable& tools, ToolShape shape, float offset, int kind) {
    // The offset is added before the search, so tools are compared by their grown corner radius.
    shape.corner_radius += offset;
    const auto known = std::ranges::find_if(
        tools, [&](const Tool& tool) { return tool.shape == shape && tool.kind == kind; });
    if (known != tools.end()) return static_cast<int>(known - tools.begin()) + 1;

    // A replacing tool overwrites place 0 and keeps number 1, unless the table is empty, when it
    // is appended like the others.
    const std::size_t place = kind == replacing_kind ? 0 : tools.size();
    if (place == tools.size()) tools.emplace_back();
    tools[place] = {shape, kind,
                    place < tools_with_profile ? calpro(shape, offset) : RadialTable{}};
    return static_cast<int>(place) + 1;
}

const Tool& getout(const ToolTable& tools, int number) {
    // Numbers start at 1. Zero wraps to a huge index, which `at` rejects with an exception.
    return tools.at(static_cast<std::size_t>(number) - 1);
}

RadialTable calpro(ToolShape shape, float offset) {
    const double radius = std::max(shape.total_radius(), 0.0);
    RadialTable profile = table_for(radius, beyond_rim);
    const double share = radius / (radius + reach_beyond_rim);
    // This is twice the entry of the rim, so the loop runs to 1.41 radii. For radius 7 the share
    // is 0.7, the last filled entry 122500 and the rim's entry 61250, which is 49 times the scale
    // of 1250.
    const double last_filled = last_entry * share * share;
    for (std::size_t i = 0; i <= entry_number(last_filled); ++i) {
        const double from_axis = std::sqrt(static_cast<double>(i) / profile.scale);
        profile.entries[i] = static_cast<float>(height_above_underside(shape, from_axis) - offset);
    }
    // Puts the rim's own entry at height 0 less the offset, where the loop may have left the value
    // for beyond the rim.
    profile.entries[entry_number(last_filled / 2)] = -offset;
    return profile;
}

float valpro(const ToolTable& tools, int number, double distance_squared, float base) {
    const Tool& tool = getout(tools, number);
    if (!tool.profile.entries.empty()) return base + tool.profile.at(distance_squared);
    return static_cast<float>(base + computed_height(tool.shape, distance_squared));
}

float valpro1(const ToolTable& tools, double distance_squared, float base) {
    return valpro(tools, 1, distance_squared, base);
}

RadialTable tabsqr(double radius) {
    RadialTable roots = table_for(radius, 0);
    for (std::size_t i = 0; i < roots.entries.size(); ++i) {
        // Each entry holds the root of the lower end of its interval, so a lookup comes out
        // slightly low.
        roots.entries[i] = static_cast<float>(std::sqrt(static_cast<double>(i) / roots.scale));
    }
    return roots;
}

float sqrtab(const RadialTable& roots, double square) {
    constexpr double last_trusted_entry = 249990;
    // Past the table's end `at` would give the same root for every square. With the scale of 1250
    // the table serves up to 199.992.
    if (square * roots.scale < last_trusted_entry) return roots.at(square);
    return static_cast<float>(std::sqrt(square));
}

void lstunit() {
    constexpr int last_unit = 201;
    int open_count = 0;
    for (int unit = 1; unit <= last_unit; ++unit) {
        const std::string_view name = foundation::fb_unit_name(unit);
        if (name.empty()) continue;
        platform::console_list("unit ouvert", unit, platform::format_text("%-40.40s", name));
        ++open_count;
    }
    platform::console_list("nunit  num ", open_count, foundation::fb_getunit_f());
}

}  // namespace fravel::flatfin
