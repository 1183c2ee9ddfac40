/*
 * Puts back the corners that the sweeps cut off. calcoin copies each contour point by point, while
 * cuts_a_corner judges each segment by its length, the turns at its ends and where the lines of
 * its neighbours meet. For a segment that passes, corner_beyond sections the part along it, and
 * the points on its outer side go in between its ends. Elsewhere the contour keeps its points as
 * they were.
 */
#include "programs/flatfin/slicer/calcoin.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "programs/flatfin/contour/primitives.hpp"
#include "programs/flatfin/slicer/secdro.hpp"

namespace fravel::flatfin {
namespace {

/// A section begins and ends this far inside its segment.
constexpr double inset = 0.01;

enum class Way { back, on };

/// The nearest point round the contour that is far enough from point `from` to give a direction.
std::optional<Vec2> neighbour(const Polyline& contour, std::size_t from, Way way) {
    constexpr double least_gap = 0.2;
    const std::size_t count = contour.size();
    for (std::size_t steps = 1; steps < count; ++steps) {
        // Adding count before subtracting keeps the unsigned index from going below zero. In a
        // contour of 5 points, going back from point 0 tries point 4, then point 3 if 4 lies too
        // close, as a repeated closing point does.
        const Vec2 point = contour[(from + (way == Way::on ? steps : count - steps)) % count];
        const Vec2d gap = point - contour[from];
        if (std::abs(gap.x) > least_gap || std::abs(gap.y) > least_gap) return point;
    }
    return std::nullopt;
}

bool turns_left_markedly(Segment2 before, Segment2 cut, Segment2 after) {
    constexpr double angle_limit = 0.25;
    constexpr double least_angle = 0.05;
    if (provec(before.from, cut.from, cut.to) < 0) return false;
    if (provec(cut.from, cut.to, after.to) < 0) return false;

    const double first = angvec(before, cut);
    const double second = angvec(cut, after);
    // Angles of 0.1 and 0.15 are slight, both being under 0.25 and their sum under 0.3. Angles of
    // 0.2 and 0.15 are not, since they add up to 0.35.
    const bool slight = std::max(first, second) < angle_limit && first + second < 1.2 * angle_limit;
    return !slight && std::min(first, second) >= least_angle;
}

/// Whether the lines of two segments meet in a point that lies on neither.
bool meet_beyond_themselves(Segment2 before, Segment2 after) {
    const double sine = cross(before.direction(), after.direction());
    if (std::abs(sine) <= negligible) return false;
    // The place of the meeting point along `before`, 0 at its start and 1 at its end. Nearly
    // parallel lines had to be ruled out first, as the sine is the divisor.
    const double t = cross(after.to - before.from, after.direction()) / sine;
    const Vec2 corner = before.at(t);
    return (t < 0 || t > 1) && !piedperp(corner, before) && !piedperp(corner, after);
}

bool cuts_a_corner(const Polyline& contour, std::size_t first, double sweep_step) {
    const Segment2 cut{contour[first], contour[first + 1]};
    const double size = dist2(cut.from, cut.to);
    // The lower bound leaves some length between the two insets and keeps the divisor in
    // corner_beyond above zero.
    if (size >= 1.9 * sweep_step || size <= 2 * inset) return false;

    const std::optional<Vec2> previous = neighbour(contour, first, Way::back);
    const std::optional<Vec2> next = neighbour(contour, first + 1, Way::on);
    if (!previous || !next) return false;
    const Segment2 before{*previous, cut.from};
    const Segment2 after{cut.to, *next};
    return turns_left_markedly(before, cut, after) && meet_beyond_themselves(before, after);
}

/// The boundary of the part outside a cut. None when it strays further than a corner can lie.
Polyline corner_beyond(const SlicerTables& part, Segment2 cut, float height, double sweep_step) {
    // The short part of the cut over the rest: 0.01 / 0.49 for a cut 0.5 long.
    const double ratio = inset / (dist2(cut.from, cut.to) - inset);
    const Segment2 line{ptdiv(cut.from, cut.to, ratio), ptdiv(cut.to, cut.from, ratio)};
    Polyline corner;
    for (const Vec2 point : secdro(part, line, height)) {
        if (is_separator(point)) continue;
        if (std::min(dist2(point, cut.from), dist2(point, cut.to)) > sweep_step) return {};
        if (provec(cut.from, point, cut.to) >= 0) corner.push_back(point);
    }
    return corner;
}

}  // namespace

PointList calcoin(const SlicerTables& part, std::span<const Vec2> group, float height,
                  float sweep_step) {
    PointList rebuilt;
    for (const Polyline& contour : split_pieces(group)) {
        rebuilt.push_back(pen_up);
        for (std::size_t i = 0; i < contour.size(); ++i) {
            rebuilt.push_back(contour[i]);
            // The last point starts no segment, so this test must come before cuts_a_corner reads
            // the point after it.
            if (i + 1 == contour.size() || !cuts_a_corner(contour, i, sweep_step)) continue;
            const Segment2 cut{contour[i], contour[i + 1]};
            const Polyline corner = corner_beyond(part, cut, height, sweep_step);
            rebuilt.insert(rebuilt.end(), corner.begin(), corner.end());
            // The next round adds this point again, and Results::write drops the repeat.
            rebuilt.push_back(cut.to);
        }
    }
    return rebuilt;
}

}  // namespace fravel::flatfin
