/*
 * Writes a level's island groups to a temporary file and later rebuilds them as point lists. The
 * writer puts a separator record before every contour and a numbered record after every group. The
 * reader gathers points until it meets a numbered record, which closes the group and starts an
 * empty one. Repeats and spikes are dropped on the way.
 */
#include "programs/flatfin/levels/level_file.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "foundation/records/fichbin.hpp"
#include "platform/io/text.hpp"
#include "support/run/require.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::flatfin {
namespace {

constexpr Vec3 file_bracket{separator, separator, separator};

std::string name_of(int level) {
    return platform::format_text("$TMP/niv%d.tmp", level);
}

void write_contour(platform::UnformattedWriter& file, const Polyline& contour, float height) {
    file.write(pen_up, height);
    for (const Vec2 point : contour) file.write(point, height);
}

/// Whether `entry` comes back to where the list was before its last, distant entry.
bool ends_a_spike(const PointList& list, Vec2 entry) {
    constexpr double spike_width = 0.05;
    constexpr double spike_length = 0.2;
    if (list.size() < 2 || !agree(entry, list[list.size() - 2], spike_width)) return false;
    const Vec2d way_back = entry - list.back();
    return std::abs(way_back.x) > spike_length || std::abs(way_back.y) > spike_length;
}

void append_cleanly(PointList& list, Vec2 entry) {
    constexpr double same_point = 0.01;
    if (!list.empty() && agree(entry, list.back(), same_point)) return;
    // The distant entry goes, and the new one is not added because its neighbour is already there.
    // After (0, 0) and (1, 0), an entry (0.02, 0) lies 0.98 from the last, so (0, 0) alone stays.
    if (ends_a_spike(list, entry)) {
        list.pop_back();
    } else {
        list.push_back(entry);
    }
}

}  // namespace

void write_level_file(int level, float height, std::span<const IslandGroup> groups) {
    platform::UnformattedWriter file = support::ouvunf_create(name_of(level));
    file.write(file_bracket);
    int number = 0;
    for (const IslandGroup& group : groups) {
        write_contour(file, group.outer, height);
        for (const Polyline& hole : group.holes) write_contour(file, hole, height);
        file.write(Vec3(separator, ++number, height));
    }
    file.write(file_bracket);
    file.close();
}

LevelContours read_level_file(int level) {
    const std::string name = name_of(level);
    platform::UnformattedReader file = support::require_ok(support::ouvunf(name), name, "open");
    LevelContours contours;
    PointList group;
    while (!file.at_end()) {
        Vec3 record;
        file.read("a point", record);
        // A group's number stands where a contour's record has its second separator. The opening
        // bracket takes the other branch and merges with the first contour's separator; the
        // closing one lands in a list that is never handed out.
        if (is_separator(record.x) && !is_separator(record.y)) {
            contours.height = record.z;
            group.push_back(pen_up);
            contours.groups.push_back(std::exchange(group, {}));
        } else {
            append_cleanly(group, record.xy());
        }
    }
    return contours;
}

void delete_level_file(int level) {
    // One that stays does no harm: the next run replaces it before reading it.
    static_cast<void>(foundation::fb_delete_f(name_of(level)));
}

}  // namespace fravel::flatfin
