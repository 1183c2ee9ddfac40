/*
 * Writes toolpaths and holder descriptions as text and reads toolpaths back. A toolpath is one
 * header line and then one line per location; in memory x always comes first, and the header's
 * swap value decides whether the file has y first, so writing and reading undo each other's
 * exchange.
 */
#include "tests/kit/toolpaths.hpp"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/io/text.hpp"
#include "tests/kit/files.hpp"

namespace fravel::kit {

using platform::format_text;

void write_toolpath(const std::string& name, const Toolpath& toolpath) {
    std::string lines = format_text("%10.3f%10d%10d%6d\n", toolpath.header_value, toolpath.swap,
                                    toolpath.first_integer, toolpath.second_integer);
    // The location is a copy, so the exchange leaves the caller's toolpath as it was. Positions
    // are rounded to three decimals, and finer digits do not survive a round trip.
    for (auto [position, code] : toolpath.locations) {
        if (toolpath.swap != 0) std::swap(position.x, position.y);
        lines += format_text("%10.3f%10.3f%10.3f%6d\n", position.x, position.y, position.z, code);
    }
    write_file(name, lines);
}

Toolpath read_toolpath(const std::string& name) {
    // `sscanf` returns how many values it converted, so a short or unreadable line throws.
    const auto require_four = [&name](int values) {
        if (values != 4) throw std::runtime_error("malformed toolpath " + name);
    };
    const std::vector<std::string> lines = lines_of(read_file(name));
    Toolpath toolpath;
    require_four(std::sscanf(lines.at(0).c_str(), "%lf%d%d%d", &toolpath.header_value,
                             &toolpath.swap, &toolpath.first_integer, &toolpath.second_integer));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto& [position, code] = toolpath.locations.emplace_back();
        require_four(std::sscanf(lines[i].c_str(), "%lf%lf%lf%d", &position.x, &position.y,
                                 &position.z, &code));
        // The header was read first, so the order of the coordinates is known by now.
        if (toolpath.swap != 0) std::swap(position.x, position.y);
    }
    return toolpath;
}

void write_cylinder_holder(const std::string& name, double radius, double length) {
    write_file(name, format_text("#2 %.4f %.4f\n", radius, length));
}

void write_profile_holder(const std::string& name, const Polyline& profile) {
    std::string lines = format_text("#1 %d\n", profile.size());
    for (const Vec2 point : profile) lines += format_text("%.4f %.4f\n", point.x, point.y);
    write_file(name, lines);
}

}  // namespace fravel::kit
