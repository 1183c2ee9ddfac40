#include "programs/flatfin/contour/circle_runs.hpp"

#include <algorithm>
#include <optional>

#include "programs/flatfin/contour/arc.hpp"
#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {
namespace {

/// Nothing when the points are in line, or a step is too short or too long to be part of an arc.
std::optional<Circle> circle_through(Vec2 a, Vec2 b, Vec2 c, double longest_step) {
    constexpr double same_point = 0.001;
    constexpr double least_sine = negligible / 25;
    if (agree(a, b, same_point) || agree(b, c, same_point)) return std::nullopt;
    if (!agree(a, b, longest_step) || !agree(b, c, longest_step)) return std::nullopt;

    const Vec2d back = a - b;
    const Vec2d ahead = c - b;
    const double area = cross(back, ahead);
    if (area * area <= least_sine * least_sine * dot(back, back) * dot(ahead, ahead)) {
        return std::nullopt;
    }
    const Vec2 centre(b +
                      turned_left(dot(ahead, ahead) * back - dot(back, back) * ahead) / (2 * area));
    return Circle{centre, dist2(centre, a)};
}

/// The points within the tolerance of a circle.
class Ring {
public:
    Ring(Circle circle, double tolerance)
        : centre_(circle.centre),
          inner_(std::max(circle.radius - tolerance, 0.0)),
          outer_(circle.radius + tolerance) {}

    [[nodiscard]] bool holds(Vec2 point) const {
        const double squared = distance_squared(centre_, point);
        return (squared - inner_ * inner_) * (squared - outer_ * outer_) <= 0;
    }

    /// Whether a step from a point of the ring stays within it.
    [[nodiscard]] bool holds_step(Vec2 from, Vec2 to) const {
        return holds(to) && !lies_beside(centre_, {from, to}, inner_);
    }

    /// How far a point is from the ring at least.
    [[nodiscard]] double gap_to(Vec2 point) const {
        const double reach = distance(centre_, point);
        return std::max(inner_ - reach, reach - outer_);
    }

private:
    Vec2 centre_;
    double inner_;
    double outer_;
};

class RunFinder {
public:
    RunFinder(std::span<const Vec2> polyline, double tolerance)
        : polyline_(polyline), tolerance_(tolerance), travelled_(polyline.size()) {
        for (std::size_t i = 1; i < polyline.size(); ++i) {
            travelled_[i] = travelled_[i - 1] + distance(polyline[i - 1], polyline[i]);
        }
    }

    /// The run on the circle among the vertices `first` to `last`; it may have no steps.
    [[nodiscard]] CircleRun find(Circle circle, std::size_t first, std::size_t last) const {
        const Ring ring(circle, tolerance_);
        const std::size_t least_steps = least_steps_on(circle);
        // Trying the far end first rules out a whole run with each vertex that is off the circle.
        for (std::size_t end = first + least_steps; end <= last;) {
            if (least_steps > 0 && !ring.holds(polyline_[end])) {
                end = next_within_reach(ring, end, last) + least_steps;
                continue;
            }
            const std::size_t start = follow(ring, end, first);
            if (end - start >= least_steps) return {circle, start, follow(ring, end, last)};
            end = start + least_steps;
        }
        return {circle, follow(ring, last, first), last};
    }

private:
    /// How far the polyline stays in the ring from `vertex` towards `limit`.
    [[nodiscard]] std::size_t follow(const Ring& ring, std::size_t vertex,
                                     std::size_t limit) const {
        if (!ring.holds(polyline_[vertex])) return vertex;
        while (vertex != limit) {
            const std::size_t next = vertex < limit ? vertex + 1 : vertex - 1;
            if (!ring.holds_step(polyline_[vertex], polyline_[next])) break;
            vertex = next;
        }
        return vertex;
    }

    /// Enough steps to span about one radius, but 3 to 7.
    [[nodiscard]] std::size_t least_steps_on(Circle circle) const {
        const float chord = cordarc(circle.radius, tolerance_);
        if (chord < negligible) return 0;
        return static_cast<std::size_t>(std::clamp(1.05 * circle.radius / chord, 3.0, 7.0));
    }

    /// A vertex after `vertex` such that those between cannot have travelled as far as the ring.
    [[nodiscard]] std::size_t next_within_reach(const Ring& ring, std::size_t vertex,
                                                std::size_t last) const {
        constexpr std::size_t shortest_leap = 16;
        constexpr std::size_t long_way = 200;
        if (last - vertex < long_way) return vertex + 1;
        const double arrival = travelled_[vertex] + ring.gap_to(polyline_[vertex]) - negligible;
        std::size_t skipped = 0;
        for (std::size_t leap = shortest_leap;
             vertex + leap <= last && travelled_[vertex + leap] < arrival; leap *= 2) {
            skipped = leap;
        }
        return vertex + skipped + 1;
    }

    std::span<const Vec2> polyline_;
    double tolerance_;
    std::vector<double> travelled_;  ///< The length of the way to each vertex.
};

}  // namespace

std::vector<CircleRun> circle_runs(std::span<const Vec2> polyline, double tolerance,
                                   double largest_radius) {
    const double longest_step = cordarc(largest_radius, tolerance);
    const RunFinder finder(polyline, tolerance);
    std::vector<CircleRun> runs;
    std::vector<Circle> bend;
    std::size_t bend_start = 0;
    const auto end_bend = [&](std::size_t last) {
        for (const Circle circle : bend) {
            const CircleRun run = finder.find(circle, bend_start, last);
            if (run.steps() > 0) runs.push_back(run);
        }
        bend.clear();
        bend_start = last - 1;
    };
    for (std::size_t i = 2; i < polyline.size(); ++i) {
        const auto circle =
            circle_through(polyline[i - 2], polyline[i - 1], polyline[i], longest_step);
        if (circle && circle->radius <= largest_radius) {
            bend.push_back(*circle);
        } else if (!bend.empty()) {
            end_bend(i);
        }
    }
    if (!bend.empty()) end_bend(polyline.size() - 1);
    return runs;
}

}  // namespace fravel::flatfin
