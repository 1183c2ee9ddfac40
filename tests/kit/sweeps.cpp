/*
 * Cuts flat regions with evenly spaced parallel lines and writes the pieces as text. The crossings
 * of a region's outline and holes are gathered per line, sorted and joined in pairs; the runs of
 * all regions are then ordered together, by line and by start.
 */
#include "tests/kit/sweeps.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

#include "tests/kit/files.hpp"

namespace fravel::kit {
namespace {

/// The lines of one sweep, numbered along `axis`.
struct SweepLines {
    std::size_t axis;
    double step;

    static constexpr double phase = 0.37;

    [[nodiscard]] double position(std::int64_t line) const {
        return (static_cast<double>(line) + phase) * step;
    }
    // Gives the first line at or beyond the coordinate. For 5 and a step of 10, ceil(0.5 - 0.37)
    // is 1, the line at 13.7. The step must be positive.
    [[nodiscard]] std::int64_t first_from(double coordinate) const {
        return static_cast<std::int64_t>(std::ceil(coordinate / step - phase));
    }
    [[nodiscard]] Vec3d point(std::int64_t line, double along, double height) const {
        Vec3d result{along, along, height};
        result[axis] = position(line);
        return result;
    }
};

/// For each line, where along it a boundary is crossed.
using Crossings = std::map<std::int64_t, std::vector<double>>;

void add_crossings(Crossings& crossings, const Polygon& polygon, const SweepLines& lines) {
    const std::size_t axis = lines.axis;
    // Starting from the last point closes the polygon, which must not be empty.
    Vec2d from = polygon.back();
    for (const Vec2d to : polygon) {
        // An edge owns the lines from its lower end up to, but not including, its upper end. A
        // line through a corner where the boundary passes on is thus counted once, and an edge
        // parallel to the lines gets none, so the division below never meets a zero.
        const std::int64_t end = lines.first_from(std::max(from[axis], to[axis]));
        for (auto line = lines.first_from(std::min(from[axis], to[axis])); line < end; ++line) {
            const double t = (lines.position(line) - from[axis]) / (to[axis] - from[axis]);
            crossings[line].push_back(lerp(from, to, t)[1 - axis]);
        }
        from = to;
    }
}

void add_record(std::string& text, Vec3d point) {
    std::array<char, 128> line{};
    std::snprintf(line.data(), line.size(), " %.4f %.4f %.4f 0\n", point.x, point.y, point.z);
    text += line.data();
}

}  // namespace

std::vector<FlatRun> sweep(const std::vector<FlatRegion>& regions, std::size_t axis, double step) {
    const SweepLines lines{axis, step};
    std::vector<FlatRun> runs;
    for (const FlatRegion& region : regions) {
        Crossings crossings;
        add_crossings(crossings, region.outline, lines);
        for (const Polygon& hole : region.holes) add_crossings(crossings, hole, lines);
        for (auto& [line, along] : crossings) {
            // Outline crossings 0 and 30 with hole crossings 10 and 20 sort to 0, 10, 20, 30,
            // which gives the runs 0 to 10 and 20 to 30.
            std::ranges::sort(along);
            for (std::size_t i = 0; i + 1 < along.size(); i += 2) {
                runs.push_back({lines.point(line, along[i], region.height),
                                lines.point(line, along[i + 1], region.height)});
            }
        }
    }
    std::ranges::stable_sort(runs, {}, [axis](const FlatRun& run) {
        return std::pair(run.start[axis], run.start[1 - axis]);
    });
    return runs;
}

std::string sweep_text(const std::vector<FlatRun>& runs) {
    std::string text = " 0.0 0 0 0\n";
    for (const FlatRun& run : runs) {
        add_record(text, run.start);
        add_record(text, run.end);
        text += " 99999.0 99999.0 99999.0 0\n";
    }
    return text;
}

void write_sweeps(const std::string& zone, const std::vector<FlatRegion>& regions, double step) {
    write_file(zone + "/x.res", sweep_text(sweep(regions, 0, step)));
    write_file(zone + "/y.res", sweep_text(sweep(regions, 1, step)));
}

}  // namespace fravel::kit
