/*
 * Turns straight parameter lines into polylines whose density depends on how their image bends on
 * the surface. echseg gets the number of points from point_count and spaces them evenly in the
 * parameters; cadpar does this for each side of a box.
 */
#include "programs/surfprep/trimming/sides.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "surface/geometry/point_counts.hpp"

namespace fravel::surfprep {
namespace {

/// Samples ever more finely, until the samples ask for no more points than they are.
int point_count(Segment2 segment, surface::CurrentSurface& surface, double tolerance) {
    constexpr int enough_intervals = 95;
    constexpr int most_intervals = 98;
    std::array<Vec3, most_intervals + 1> samples;
    for (int intervals = 10;;) {
        for (int i = 0; i <= intervals; ++i) {
            const double fraction = static_cast<double>(i) / intervals;
            samples[i] = ptcel(lerp(segment.from, segment.to, fraction), surface);
        }
        const int count = surface::nbptcr(std::span(samples).first(intervals + 1), tolerance).count;
        if (count <= intervals || intervals >= enough_intervals) return count;
        // The count exceeds the intervals here, so each pass is finer and the loop ends. If 10
        // intervals ask for 30 points, 30 are tried next; a count of 25 is then returned. The cap
        // keeps the samples within the array.
        intervals = std::min(count, most_intervals);
    }
}

}  // namespace

Polyline echseg(Segment2 segment, surface::CurrentSurface& surface, double tolerance) {
    const int last = point_count(segment, surface, tolerance) - 1;
    // Filling with the end point makes the last point exact, free of rounding. Five points lie at
    // 0, 0.25, 0.5, 0.75 and the end.
    Polyline points(last + 1, segment.to);
    for (int i = 0; i < last; ++i) points[i] = segment.at(static_cast<double>(i) / last);
    return points;
}

surface::ContourPoints cadpar(const surface::ParameterBox& box, surface::CurrentSurface& surface,
                              double tolerance) {
    constexpr Vec3 between{contour_separator, contour_separator, contour_separator};
    const auto& [u, v] = box;
    const std::array<Vec2, 4> corners{
        {{u.start, v.start}, {u.end, v.start}, {u.end, v.end}, {u.start, v.end}}};
    surface::ContourPoints outline{between};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Segment2 side{corners[i], corners[(i + 1) % corners.size()]};
        for (const Vec2 point : echseg(side, surface, tolerance)) outline.emplace_back(point, 0);
        outline.push_back(between);
    }
    return outline;
}

}  // namespace fravel::surfprep
