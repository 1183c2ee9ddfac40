/*
 * Moves the segments of a contour to the left, rounds the corners that open up, and collects the
 * places where the resulting line meets itself far enough from the contour. `raw_offset` stores
 * one origin for each point. `mark_strays` overwrites some of them in place, and `clear_crossings`
 * passes over segments with both ends astray, so the marking takes effect only when it comes
 * between the other two.
 */
#include "programs/flatfin/contour/raw_offset.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "programs/flatfin/contour/arc.hpp"
#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {
namespace {

using Origin = RawOffset::Origin;

constexpr double arc_tolerance = 0.005;

class RawOffsetBuilder {
public:
    RawOffsetBuilder(float offset, double least_gap)
        : offset_(offset),
          least_gap_(least_gap),
          step_(arc_step(offset, arc_tolerance)),
          cosine_within_a_step_(std::cos(0.99 * step_)) {}

    RawOffset build(std::span<const Vec2> contour) && {
        constexpr double shortest_segment = 0.005;
        raw_.points.reserve(3 * contour.size());
        raw_.origins.reserve(3 * contour.size());
        for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
            if (agree(contour[i], contour[i + 1], shortest_segment)) continue;
            if (const auto moved = decseg(Side::left, segment_of(contour, i), offset_)) {
                // The arc starts from the last point added, so the corner must be rounded before
                // the new segment's points go in.
                if (!raw_.points.empty()) go_round(contour[i], moved->from);
                add(moved->from, Origin::segment);
                add(moved->to, Origin::segment);
            }
        }
        if (!raw_.points.empty()) {
            // The last corner of a closed contour is its first point; repeating the first raw
            // point then closes the line.
            go_round(contour.front(), raw_.points.front());
            add(raw_.points.front(), Origin::segment);
        }
        return std::move(raw_);
    }

private:
    void add(Vec2 point, Origin origin) {
        raw_.points.push_back(point);
        raw_.origins.push_back(origin);
    }

    void go_round(Vec2 corner, Vec2 next) {
        const Arc arc{corner, offset_, raw_.points.back(), next};
        if (!needs_points(arc)) return;
        // On the left a gap opens at a right turn, hence clockwise. The first sample is the arc's
        // start, which is in the list already.
        const Polyline points = sample_arc(arc, Orientation::clockwise, step_);
        for (std::size_t i = 1; i < points.size(); ++i) add(points[i], Origin::arc);
    }

    [[nodiscard]] bool needs_points(const Arc& arc) const {
        // At a needle's tip, rounding decides which way the contour turns. An arc that was not
        // needed is too close to the contour and goes, but a missing one leaves the loop open.
        constexpr double cosine_of_170_degrees = -0.984807753;
        const Vec2d from = arc.start - arc.centre;
        const Vec2d to = arc.end - arc.centre;
        const double cosine = dot(from, to) / (double{offset_} * offset_);
        if (cosine < cosine_of_170_degrees) return true;
        // Going east then south, the arms are (0, r) and (r, 0) and their cross product is -r * r:
        // a gap. At a left turn it is positive and no arc is needed.
        if (cross(from, to) >= -least_gap_) return false;

        // An arc that passes the horizontal through its centre gets points however short it is,
        // others only when they turn by more than 0.99 of a step.
        const bool passes_an_x_direction = (from.y > 0) != (to.y > 0);
        return passes_an_x_direction ||
               dot(from, to) < cosine_within_a_step_ * length(from) * length(to);
    }

    float offset_;
    double least_gap_;
    double step_;
    double cosine_within_a_step_;
    RawOffset raw_;
};

/// Whether some sample of the way keeps `limit` from the contour.
bool comes_clear(Segment2 way, Clearance& clearance, double limit) {
    const double size = distance(way.from, way.to);
    // A way of 10 is tried at 2, 4, 6 and 8, then at 9, the middle of the rest; a way of 30 at
    // every 3 up to 27, then at 28.5.
    const double step = std::min(0.2 * size, 3.0);
    double done = 0;
    while (size - done - step > negligible) {
        done += step;
        if (!clearance.too_close(way.at(done / size), limit)) return true;
    }
    return !clearance.too_close(way.at((done + size) / 2 / size), limit);
}

}  // namespace

RawOffset raw_offset(std::span<const Vec2> contour, float offset, double least_gap) {
    return RawOffsetBuilder(offset, least_gap).build(contour);
}

void mark_strays(RawOffset& raw, Clearance& clearance, float offset) {
    const double margin = std::min(0.1 * offset, 1.0);
    const double limit = offset - margin;
    const std::size_t count = raw.points.size();
    // Verdicts are kept apart until the end, because the second loop still needs `origins` to tell
    // arcs from segments.
    std::vector<bool> astray(count);
    for (std::size_t i = 0; i < count; ++i) {
        astray[i] = clearance.too_close(raw.points[i], limit - segment_slack);
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (!astray[i] || !astray[i + 1]) continue;
        if (raw.origins[i] == Origin::arc || raw.origins[i + 1] == Origin::arc) continue;
        const float size = dist2(raw.points[i], raw.points[i + 1]);
        if (size < margin) continue;
        // The middle of a segment can be clear though both ends are too close. One longer than the
        // offset is kept without sampling.
        if (size > offset || comes_clear(segment_of(raw.points, i), clearance, limit - arc_slack)) {
            astray[i] = astray[i + 1] = false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (astray[i]) raw.origins[i] = Origin::astray;
    }
}

std::vector<Vec2> clear_crossings(const RawOffset& raw, Clearance& clearance, float offset) {
    const auto ends_are = [&](Origin origin, std::size_t segment) {
        return raw.origins[segment] == origin && raw.origins[segment + 1] == origin;
    };
    std::vector<Vec2> crossings;
    crossings.reserve(raw.points.size());
    std::size_t current = 0;
    std::ptrdiff_t found_before = 0;
    BoxTree::of_segments(raw.points).for_each_pair([&](std::size_t first, std::size_t later) {
        if (ends_are(Origin::astray, first) || ends_are(Origin::astray, later)) return;
        auto crossing =
            interseg(segment_of(raw.points, first), {raw.points[later + 1], raw.points[later]});
        if (!crossing) return;
        // The chords of a sampled arc cut inside it and so run nearer to the corner than the
        // offset, which calls for a slack of their own.
        const bool exact = ends_are(Origin::segment, first) && ends_are(Origin::segment, later);
        if (clearance.too_close(*crossing, offset - (exact ? segment_slack : arc_slack))) return;

        // Crossings on one segment go in ahead of those found before on the same one: after A on
        // an earlier segment, finding B, C, D gives A, D, C, B. This relies on pairs arriving
        // grouped by `first`.
        if (std::exchange(current, first) != first) found_before = std::ssize(crossings);
        crossings.insert(crossings.begin() + found_before, *crossing);
    });
    return crossings;
}

}  // namespace fravel::flatfin
