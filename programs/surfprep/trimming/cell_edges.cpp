#include "programs/surfprep/trimming/cell_edges.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "foundation/space/box.hpp"
#include "foundation/space/separator.hpp"
#include "surface/handover/clipping.hpp"

namespace fravel::surfprep {
namespace {

using Segments = std::vector<Segment2>;
using Lines = std::span<const float>;

/// The u lines lie at values of x, the v lines at values of y.
constexpr std::size_t u_axis = 0;
constexpr std::size_t v_axis = 1;

/// With the coordinate along `axis` first; applied twice, it changes nothing.
Segment2 axis_first(Segment2 segment, std::size_t axis) {
    const auto [from, to] = segment;
    return axis == u_axis ? segment : Segment2{{from.y, from.x}, {to.y, to.x}};
}

Segments segments_of(std::span<const Vec3> contour) {
    Segments segments;
    segments.reserve(contour.size());
    for (std::size_t i = 1; i < contour.size(); ++i) {
        if (is_separator(contour[i - 1]) || is_separator(contour[i])) continue;
        segments.push_back({contour[i - 1].xy(), contour[i].xy()});
    }
    return segments;
}

/// The stretches of the lines that lie inside the contour, line after line, with `axis` first. The
/// crossings are those that clipping finds, so that the ends of the two agree exactly.
Segments stretches_inside(const Segments& contour, Lines lines, std::size_t axis) {
    std::vector<std::pair<std::size_t, float>> crossings;
    for (const Segment2 drawn : contour) {
        const Segment2 segment = axis_first(drawn, axis);
        const auto [low, high] = std::minmax(segment.from.x, segment.to.x);
        auto line = std::ranges::lower_bound(lines, low);
        for (; line != lines.end() && *line < high; ++line) {
            if (const auto y = surface::intsegx(segment, *line, surface::anywhere, 0)) {
                crossings.emplace_back(line - lines.begin(), static_cast<float>(*y));
            }
        }
    }
    std::ranges::sort(crossings);

    Segments stretches;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        const auto [line, entry] = crossings[i];
        if (crossings[i + 1].first != line) continue;
        stretches.push_back({{lines[line], entry}, {lines[line], crossings[++i].second}});
    }
    return stretches;
}

/// The mean length of the way through the region along `axis`, on a few lines across it.
double mean_width(const Segments& contour, std::size_t axis) {
    const std::size_t other = 1 - axis;
    Interval extent;
    for (const auto& [from, to] : contour) {
        extent.include(from[other]);
        extent.include(to[other]);
    }
    std::array<float, 8> probes{};
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const double fraction = (static_cast<double>(i) + 0.5) / probes.size();
        probes[i] = static_cast<float>(extent.min + fraction * extent.size());
    }
    const Segments stretches = stretches_inside(contour, probes, other);
    if (stretches.empty()) return HUGE_VAL;

    double sum = 0;
    for (const Segment2 stretch : stretches) sum += stretch.direction().y;
    return sum / static_cast<double>(stretches.size());
}

/// A ten-thousandth of a cell, but never a noticeable part of a thin region or of a narrow cell,
/// and never less than 32-bit reals can tell apart.
double clearance_along(const Segments& contour, Lines lines, std::size_t axis) {
    constexpr double usual_least = 0.00001;
    const double span = double{lines.back()} - lines.front();
    double clearance = std::max(span / static_cast<double>(lines.size()) / 10000, usual_least);

    clearance = std::min(clearance, mean_width(contour, axis) / 1000);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const double width = double{lines[i]} - lines[i - 1];
        if (width >= narrowest_cell) clearance = std::min(clearance, width / 100);
    }
    const double farthest = std::max(std::abs(lines.front()), std::abs(lines.back()));
    return std::max(clearance, 2 * farthest * std::numeric_limits<float>::epsilon());
}

/// A value on a line moves up into the next cell, and from the last line down.
float cleared(float value, Lines lines, double clearance) {
    auto line = std::ranges::upper_bound(lines, value - clearance);
    for (; line != lines.end() && *line < value + clearance; ++line) {
        value = static_cast<float>(line + 1 == lines.end() ? *line - clearance : *line + clearance);
    }
    return value;
}

void append_cell_by_cell(Segments& list, const Segments& stretches, Lines across,
                         std::size_t axis) {
    for (const auto& [from, to] : stretches) {
        const auto [first, end] = cells_touched(across, from.y, to.y);
        for (std::size_t cell = first; cell < end; ++cell) {
            const Segment2 side{{from.x, std::max(from.y, across[cell])},
                                {from.x, std::min(to.y, across[cell + 1])}};
            if (side.from != side.to) list.push_back(axis_first(side, axis));
        }
    }
}

}  // namespace

TrimSegmentList segcel(std::span<const Vec3> contour, const surface::BreakpointLists& lines) {
    TrimSegmentList list{.segments = segments_of(contour)};
    Segments& segments = list.segments;
    list.contour_count = segments.size();
    if (segments.empty()) return list;

    list.clearance = {clearance_along(segments, lines.u, u_axis),
                      clearance_along(segments, lines.v, v_axis)};
    for (Segment2& segment : segments) {
        for (Vec2* end : {&segment.from, &segment.to}) {
            *end = {cleared(end->x, lines.u, list.clearance.x),
                    cleared(end->y, lines.v, list.clearance.y)};
        }
    }
    const Segments on_u_lines = stretches_inside(segments, lines.u, u_axis);
    const Segments on_v_lines = stretches_inside(segments, lines.v, v_axis);
    append_cell_by_cell(segments, on_u_lines, lines.v, u_axis);
    append_cell_by_cell(segments, on_v_lines, lines.u, v_axis);
    return list;
}

IndexRange cells_touched(Lines lines, float a, float b) {
    const Lines starts = lines.first(lines.size() - 1);
    const Lines ends = lines.subspan(1);
    const auto first = std::ranges::lower_bound(ends, std::min(a, b)) - ends.begin();
    const auto end = std::ranges::upper_bound(starts, std::max(a, b)) - starts.begin();
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(end)};
}

}  // namespace fravel::surfprep
