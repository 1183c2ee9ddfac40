#include "programs/flatfin/slicer/discs.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "programs/flatfin/failures.hpp"
#include "programs/flatfin/slicer/geometry.hpp"

namespace fravel::flatfin {
namespace {

/// The tool is taken this much larger than it is.
constexpr double clearance = 0.005;

/// Tens of metres of edge within one tool's reach: no part has that, but one in a distorted frame.
constexpr double most_samples = 4e6;

/// A tool at a level, and where points of the part matter to it.
struct Reach {
    ToolShape tool;
    double level;
    double corner_radius;  ///< With the clearance.
    Box2 window;
};

/// Sets a tool up for the samples around a window.
Reach inidisq(ToolShape tool, double level, const Box2& window) {
    return {tool, level, tool.corner_radius + clearance,
            widened(window, tool.total_radius() + clearance)};
}

/// Adds the disc of a sample point, unless the tool passes above it or is out of reach.
void adddisq(std::vector<Disc>& discs, const Reach& reach, Vec3d sample) {
    constexpr double relief = 0.01;
    const double above = sample.z - reach.level;
    if (!reach.window.contains(sample.xy()) || above <= -reach.tool.corner_radius) return;

    const double flat = reach.tool.flat_radius;
    const double corner = reach.corner_radius;
    if (flat > 0 ? above > clearance : above >= clearance) {
        discs.push_back({sample.xy(), flat + corner});
    } else {
        const double rounded = std::sqrt(std::max(corner * corner - above * above, 0.0));
        discs.push_back({sample.xy(), std::max(flat, 0.0) + rounded - relief});
    }
}

/// Samples an edge of an outline. Only the stretch near the window is visited: an edge may be
/// thousands of samples long.
void sample_edge(std::vector<Disc>& discs, const Reach& reach, Segment3 edge, double step) {
    const double intervals = std::trunc(dist3d(edge.from, edge.to) / step) + 1;
    double first = 0;
    double last = intervals;
    for (const std::size_t axis : {0, 1}) {
        const double advance = edge.direction()[axis] / intervals;
        if (advance == 0) continue;
        const Interval range = axis == 0 ? reach.window.x : reach.window.y;
        const double at_min = (double{range.min} - edge.from[axis]) / advance;
        const double at_max = (double{range.max} - edge.from[axis]) / advance;
        first = std::max(first, std::floor(std::min(at_min, at_max)));
        last = std::min(last, std::ceil(std::max(at_min, at_max)));
    }
    if (first > last) return;
    if (static_cast<double>(discs.size()) + last - first > most_samples) {
        fail(Failure::surface_base, "baseusib.bas: the outlines are absurdly high");
    }
    for (auto i = static_cast<std::int64_t>(first); i <= static_cast<std::int64_t>(last); ++i) {
        adddisq(discs, reach, lerp(edge.from, edge.to, static_cast<double>(i) / intervals));
    }
}

}  // namespace

double pasout(ToolShape tool) {
    constexpr double scallop = 0.002;
    const auto ring = [](double radius) { return scallop * (2 * std::max(radius, 0.0) + scallop); };
    const double flat = tool.flat_radius;
    return 2 * std::sqrt(ring(flat > 0 ? flat : ring(tool.corner_radius + clearance)));
}

std::vector<Disc> secbor(const SlicerTables& tables, const Box2& window, double level) {
    std::vector<Disc> discs;
    for (auto number = tables.grid_patch_count + 1; number <= tables.patches.size(); ++number) {
        const Patch patch = lipav(tables, number);
        if (!recbox(patch.box, window)) continue;

        const Reach reach = inidisq(getout(tables.tools, patch.tool).shape, level, window);
        const double step = pasout(reach.tool);
        const std::span<const Vec3> nodes = tables.pool.list(patch.first, patch.row_length);
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            if (is_separator(nodes[i - 1]) || is_separator(nodes[i])) continue;
            if (recbox(box_of(nodes.subspan(i - 1, 2)).xy(), reach.window)) {
                sample_edge(discs, reach, {nodes[i - 1], nodes[i]}, step);
            }
        }
    }
    return discs;
}

}  // namespace fravel::flatfin
