/*
 * Cuts faces by upright planes at multiples of a step and hands each section to a sink as a
 * segment. For each cell or outline, the caller's planes are first narrowed to those that may meet
 * its points; each remaining plane is then intersected with the edges, and the crossings are
 * joined along it. The choice of planes and the crossing test share one tolerance, and must keep
 * doing so to agree on points that lie almost on a plane.
 */
#include "programs/holder/part/slicing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "foundation/space/separator.hpp"

namespace fravel::holder {
namespace {

/// A point this near to a plane is moved this far beyond it.
constexpr double on_plane = 0.001;

/// Orders the crossings of a plane along it.
auto along(Plane plane) {
    return [other = 1 - plane.axis](Vec3 crossing) { return crossing[other]; };
}

/// Those of the planes that may cut between the points.
Planes planes_between(const Planes& planes, std::span<const Vec3> points) {
    Box2 box;
    for (const Vec3 point : points) {
        if (!is_separator(point)) box.include(point.xy());
    }
    // Without a point the range is 0 to -1. The limits below only raise the first and lower the
    // last, so it stays empty.
    Planes between = Planes::through(box, planes.axis, planes.step);
    between.first = std::max(between.first, planes.first);
    between.last = std::min(between.last, planes.last);
    return between;
}

void find_crossings(std::span<const Vec3> outline, Plane plane, std::vector<Vec3>& crossings) {
    crossings.clear();
    for (std::size_t i = 1; i < outline.size(); ++i) {
        if (const auto crossing = intplan(outline[i - 1], outline[i], plane)) {
            crossings.push_back(*crossing);
        }
    }
}

/// Two crossings at one place are an outline that goes out and back, and enclose nothing.
void drop_coincident_pairs(std::vector<Vec3>& crossings) {
    constexpr double same_place = 0.002;
    for (auto first = crossings.begin(); first != crossings.end();) {
        const auto twin = std::find_if(first + 1, crossings.end(), [&](Vec3 other) {
            const Vec3d apart = other - *first;
            return std::abs(apart.x) + std::abs(apart.y) + std::abs(apart.z) <= same_place;
        });
        if (twin == crossings.end()) {
            ++first;
        } else {
            // The later one goes first: erasing it leaves the iterator to the earlier one valid.
            crossings.erase(twin);
            first = crossings.erase(first);
        }
    }
}

/// The multiple of `step` at or below the coordinate.
std::int64_t multiple_below(double coordinate, double step) {
    // Converting a double beyond the range of int64 is undefined. This limit also leaves room to
    // add one or change the sign.
    constexpr double limit = 1e18;
    return static_cast<std::int64_t>(std::clamp(std::floor(coordinate / step), -limit, limit));
}

}  // namespace

Planes Planes::through(const Box2& box, std::size_t axis, double step) {
    if (box.empty()) return {axis, step};
    const Interval range = axis == 0 ? box.x : box.y;
    // A point on a plane counts as beyond it, so a plane at the box's minimum has nothing before
    // it and is left out, while one at the maximum cuts. From 10 to 20 with a step of 5, the
    // multiples are 3 and 4: planes 15 and 20.
    return {axis, step, multiple_below(range.min, step) + 1,
            multiple_below(range.max + on_plane, step)};
}

Planes Planes::within(Interval range) const {
    if (range.empty()) return {axis, step};
    // Negating twice rounds up instead of down: for a minimum of 7 and a step of 5, floor(-1.4) is
    // -2, which gives multiple 2, the plane at 10.
    return {axis, step, std::max(first, -multiple_below(-range.min, step)),
            std::min(last, multiple_below(range.max, step))};
}

std::optional<Vec3> intplan(Vec3 a, Vec3 b, Plane plane) {
    const auto beyond = [plane](Vec3 point) {
        const double offset = point[plane.axis] - plane.at;
        // Never zero, so each point has a definite side, and the divisor below, a difference of
        // opposite signs, cannot vanish.
        return std::abs(offset) <= on_plane ? on_plane : offset;
    };
    const double a_beyond = beyond(a);
    const double b_beyond = beyond(b);
    if ((a_beyond < 0) == (b_beyond < 0) || is_separator(a) || is_separator(b)) return std::nullopt;

    Vec3d crossing = lerp(a, b, a_beyond / (a_beyond - b_beyond));
    // Interpolation may miss the plane slightly, above all when an end was moved.
    crossing[plane.axis] = plane.at;
    return Vec3(crossing);
}

// Cell by cell rather than plane by plane: a plane meets few of a face's cells.
void coupgril(const GridFace& face, const Planes& planes, const SegmentSink& sink) {
    std::vector<Vec3> crossings;
    for (int row = 0; row + 1 < face.rows; ++row) {
        for (int column = 0; column + 1 < face.columns; ++column) {
            // The first corner is repeated to close the outline; otherwise its fourth edge would
            // go untested.
            const std::array outline{face.at(row, column), face.at(row, column + 1),
                                     face.at(row + 1, column + 1), face.at(row + 1, column),
                                     face.at(row, column)};
            const Planes cutting = planes_between(planes, outline);
            for (std::int64_t k = cutting.first; k <= cutting.last; ++k) {
                find_crossings(outline, cutting[k], crossings);
                // A missing corner takes its two edges with it, which may leave a single crossing.
                if (crossings.size() < 2) continue;
                const auto ends = std::ranges::minmax(crossings, {}, along(cutting[k]));
                sink({ends.min, ends.max});
            }
        }
    }
}

void coupoly(const PolylineFace& face, const Planes& planes, const SegmentSink& sink) {
    std::vector<Vec3> crossings;
    for (const Polyline3& outline : face.polylines) {
        const Planes cutting = planes_between(planes, outline);
        for (std::int64_t k = cutting.first; k <= cutting.last; ++k) {
            find_crossings(outline, cutting[k], crossings);
            if (crossings.size() > 2) drop_coincident_pairs(crossings);
            // An odd crossing has no partner, as when a separator interrupts the outline, so this
            // plane yields no section of it.
            if (crossings.size() % 2 != 0) continue;

            // Once sorted, neighbours pair up as entry and exit: crossings at 1, 4, 6 and 9 give 1
            // to 4 and 6 to 9, and leave the gap open.
            std::ranges::sort(crossings, {}, along(cutting[k]));
            for (std::size_t i = 0; i < crossings.size(); i += 2) {
                sink({crossings[i], crossings[i + 1]});
            }
        }
    }
}

}  // namespace fravel::holder
