#include "programs/flatfin/contour/unibou.hpp"

#include <algorithm>
#include <utility>

#include "programs/flatfin/contour/polygon.hpp"
#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {
namespace {

struct Loop {
    IndexedPolygon polygon;
    Box2 box;
    Orientation orientation;
};

/// Where two segments cross. `interseg` leaves out a crossing within its tolerance of an end, and
/// so misses one that lies just past a vertex: neither of the two segments there would then give
/// it. The sides on which the ends lie tell it, and for one of those segments only.
std::optional<Vec2> crossing_of(Segment2 a, Segment2 b) {
    if (const std::optional<Vec2> point = interseg(a, b)) return point;
    if (!cross_each_other(a, b)) return std::nullopt;
    return a.at(cross(b.from - a.from, b.direction()) / cross(a.direction(), b.direction()));
}

/// The part of a loop from one crossing to the next.
struct Stretch {
    Polyline points;
    std::size_t owner = 0;
};

/// The loops as they lie over each other. It views them.
class Overlay {
public:
    explicit Overlay(const Loops& loops) : loops_(described(loops)), boxes_(boxes_of(loops_)) {}

    [[nodiscard]] std::vector<Stretch> cut_at_crossings() const {
        std::vector<Stretch> stretches;
        for (std::size_t owner = 0; owner < loops_.size(); ++owner) {
            const std::span<const Vec2> points = loops_[owner].polygon.contour();
            stretches.push_back({{points.front()}, owner});
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                for (const Vec2 crossing : crossings_on(segment_of(points, i), owner)) {
                    stretches.back().points.push_back(crossing);
                    stretches.push_back({{crossing}, owner});
                }
                stretches.back().points.push_back(points[i + 1]);
            }
        }
        return stretches;
    }

    /// Material bounds the union outside all other material, and a hole inside some.
    [[nodiscard]] bool is_boundary(const Stretch& stretch) const {
        // As far from the crossings as is cheaply found.
        const Vec2 point =
            stretch.points.size() > 1 ? support::milseg(stretch.points) : stretch.points.front();
        int depth = 0;
        // `contains` may move the point a little to the right.
        boxes_.for_each_in(widened(box_around(point), 1), [&](std::size_t other) {
            if (other != stretch.owner && loops_[other].polygon.contains(point)) {
                depth += static_cast<int>(loops_[other].orientation);
            }
        });
        return is_hole(loops_[stretch.owner]) ? depth >= 1 : depth == 0;
    }

    [[nodiscard]] bool largest_is_a_hole() const { return is_hole(largest()); }

    [[nodiscard]] bool largest_surrounds_first_material() const {
        return !is_hole(loops_.front()) && strictly_contains(largest().box, loops_.front().box);
    }

private:
    static bool is_hole(const Loop& loop) { return loop.orientation == Orientation::clockwise; }

    /// Each loop runs the way its area says. A vote of points beside its sides, as `sensco` takes,
    /// ties on a thin sliver, which would then count as a hole and be lost.
    static std::vector<Loop> described(const Loops& loops) {
        std::vector<Loop> result;
        result.reserve(loops.size());
        for (const Polyline& loop : loops) {
            const Orientation orientation =
                signed_area(loop) > 0 ? Orientation::counter_clockwise : Orientation::clockwise;
            result.push_back({IndexedPolygon(loop), box_of(loop), orientation});
        }
        return result;
    }

    static std::vector<Box2> boxes_of(std::span<const Loop> loops) {
        std::vector<Box2> boxes;
        boxes.reserve(loops.size());
        for (const Loop& loop : loops) boxes.push_back(loop.box);
        return boxes;
    }

    [[nodiscard]] const Loop& largest() const {
        // Sizes that differ by less than this count as equal, and the later one wins.
        constexpr double size_tie = 0.01;
        const Loop* chosen = &loops_.front();
        double largest_size = 0;
        for (const Loop& loop : loops_) {
            const double size = loop.box.x.size() + loop.box.y.size();
            if (size > largest_size - size_tie) chosen = &loop;
            largest_size = std::max(largest_size, size);
        }
        return *chosen;
    }

    /// In order along the segment.
    [[nodiscard]] std::vector<Vec2> crossings_on(Segment2 segment, std::size_t owner) const {
        const Box2 window = box_around(segment);
        const auto along = [&](Vec2 point) { return dist2(segment.from, point); };
        std::vector<Vec2> crossings;
        boxes_.for_each_in(window, [&](std::size_t other) {
            if (other == owner) return;
            const IndexedPolygon& polygon = loops_[other].polygon;
            polygon.segments().for_each_in(window, [&](std::size_t i) {
                if (const auto point = crossing_of(segment, segment_of(polygon.contour(), i))) {
                    crossings.insert(std::ranges::lower_bound(crossings, along(*point), {}, along),
                                     *point);
                }
            });
        });
        return crossings;
    }

    std::vector<Loop> loops_;
    BoxTree boxes_;
};

/// Links stretches end to start.
class Rechainer {
public:
    explicit Rechainer(std::span<const Stretch> stretches)
        : stretches_(stretches), starts_(start_boxes(stretches)), used_(stretches.size()) {}

    std::optional<Loops> rechain() {
        constexpr double widest_last_gap = 0.2;
        Loops loops;
        for (std::size_t first = 0; first < stretches_.size(); ++first) {
            if (used_[first]) continue;
            Polyline& loop = loops.emplace_back();
            take(first, loop);
            while (!agree(loop.back(), loop.front(), meeting) && used_count_ < stretches_.size()) {
                const std::optional<std::size_t> next = successor(loop.back());
                if (next) {
                    take(*next, loop);
                } else if (axis_distance(loop.back(), loop.front()) < widest_gap) {
                    // Where two loops cross twice a hair apart, the tests of the two stretches
                    // between may disagree, and leave one of them over: it closes on itself.
                    break;
                } else {
                    return std::nullopt;
                }
            }
            if (agree(loop.back(), loop.front(), widest_last_gap) &&
                !agree(loop.back(), loop.front(), negligible)) {
                loop.push_back(loop.front());
            }
        }
        return loops;
    }

private:
    static constexpr double meeting = 0.005;
    static constexpr float widest_gap = 0.1F;

    static std::vector<Box2> start_boxes(std::span<const Stretch> stretches) {
        std::vector<Box2> boxes;
        boxes.reserve(stretches.size());
        for (const Stretch& stretch : stretches) boxes.push_back(box_around(stretch.points[0]));
        return boxes;
    }

    void take(std::size_t stretch, Polyline& loop) {
        used_[stretch] = true;
        ++used_count_;
        const Polyline& points = stretches_[stretch].points;
        loop.insert(loop.end(), points.begin(), points.end());
    }

    /// The first stretch that meets the point, or else the nearest across a small gap.
    [[nodiscard]] std::optional<std::size_t> successor(Vec2 end) const {
        std::optional<std::size_t> nearest;
        double least_gap = widest_gap;
        starts_.any_in(widened(box_around(end), widest_gap), [&](std::size_t stretch) {
            const double gap = axis_distance(end, stretches_[stretch].points.front());
            if (used_[stretch] || gap >= least_gap) return false;
            nearest = stretch;
            least_gap = gap;
            return gap < meeting;
        });
        return nearest;
    }

    std::span<const Stretch> stretches_;
    BoxTree starts_;
    std::vector<bool> used_;
    std::size_t used_count_ = 0;
};

}  // namespace

std::optional<Loops> unibou(Loops loops, UnionMode mode) {
    if (loops.size() <= 1 || mode == UnionMode::copy) return loops;

    const Overlay overlay(loops);
    std::vector<Stretch> stretches = overlay.cut_at_crossings();
    const bool none_cross = stretches.size() == loops.size();
    if (none_cross && mode != UnionMode::by_depth && overlay.largest_is_a_hole()) {
        if (mode == UnionMode::hole_swallows && overlay.largest_surrounds_first_material()) {
            return Loops{};
        }
        return loops;
    }
    std::erase_if(stretches, [&](const Stretch& stretch) { return !overlay.is_boundary(stretch); });
    return Rechainer(stretches).rechain();
}

}  // namespace fravel::flatfin
