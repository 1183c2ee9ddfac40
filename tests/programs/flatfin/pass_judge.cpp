#include "tests/programs/flatfin/pass_judge.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <sstream>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"

namespace fravel::flatfin {
namespace {

template <class Visit>
void for_each_segment(std::span<const Polyline> loops, const Visit& visit) {
    for (const Polyline& loop : loops) {
        for (std::size_t i = 1; i < loop.size(); ++i) visit(Segment2{loop[i - 1], loop[i]});
    }
}

bool inside(std::span<const Polyline> loops, Vec2d point) {
    bool odd = false;
    for_each_segment(loops, [&](Segment2 side) {
        odd ^= (side.from.y > point.y) != (side.to.y > point.y) &&
               (cross(side.direction(), point - side.from) > 0) == (side.to.y > side.from.y);
    });
    return odd;
}

/// Values on a square grid over a box.
class Raster {
public:
    Raster(const Box2& box, double value)
        : origin_(box.x.min + 0.123, box.y.min + 0.171),
          columns_(static_cast<int>(box.x.size() / pitch) + 1),
          rows_(static_cast<int>(box.y.size() / pitch) + 1),
          values_(static_cast<std::size_t>(columns_ * rows_), value) {}

    /// The distance from the loops, where that is below `reach`.
    static Raster distances(const Box2& box, std::span<const Polyline> loops, double reach) {
        Raster raster(box, reach);
        for_each_segment(loops, [&](Segment2 side) {
            const Box2 near = box_of(std::array{side.from, side.to});
            const auto [left, right] = raster.span(near.x, 0, reach);
            const auto [low, high] = raster.span(near.y, 1, reach);
            for (int row = low; row < high; ++row) {
                for (int i = row * raster.columns_ + left; i < row * raster.columns_ + right; ++i) {
                    raster.values_[i] = std::min(raster[i], side.distance_to(raster.point(i)));
                }
            }
        });
        return raster;
    }

    /// How often the loops wind round each point.
    static Raster windings(const Box2& box, std::span<const Polyline> loops) {
        Raster raster(box, 0);
        for_each_segment(loops, [&](Segment2 side) {
            const auto [low, high] = raster.span(box_of(std::array{side.from, side.to}).y, 1, 0);
            for (int i = low * raster.columns_; i < high * raster.columns_; ++i) {
                const bool on_the_left = cross(side.direction(), raster.point(i) - side.from) > 0;
                const bool rising = side.to.y > side.from.y;
                if (on_the_left == rising) raster.values_[i] += rising ? 1 : -1;
            }
        });
        return raster;
    }

    [[nodiscard]] int size() const { return columns_ * rows_; }
    [[nodiscard]] double operator[](int i) const { return values_[i]; }
    [[nodiscard]] Vec2d point(int i) const {
        const int row = i / columns_;
        return origin_ + pitch * Vec2d(i % columns_, row);
    }

private:
    static constexpr double pitch = 0.7;

    [[nodiscard]] std::pair<int, int> span(Interval range, std::size_t axis, double margin) const {
        const auto line = [&](double value) {
            return std::clamp(static_cast<int>(std::ceil((value - origin_[axis]) / pitch)), 0,
                              axis == 0 ? columns_ : rows_);
        };
        return {line(range.min - margin), line(range.max + margin)};
    }

    Vec2d origin_;
    int columns_;
    int rows_;
    std::vector<double> values_;
};

/// Exact for loops that do not cross: the nearest approach is at a vertex of one of them.
double gap_between(std::span<const Polyline> a, std::span<const Polyline> b, double reach) {
    for_each_segment(a, [&](Segment2 one) {
        const Box2 near = box_of(std::array{one.from, one.to});
        for_each_segment(b, [&](Segment2 other) {
            if (std::min(other.from.x, other.to.x) > near.x.max + reach ||
                std::max(other.from.x, other.to.x) < near.x.min - reach) {
                return;
            }
            const auto parts = [](Segment2 line, Segment2 ends) {
                return (cross(line.direction(), ends.from - line.from) > 0) !=
                       (cross(line.direction(), ends.to - line.from) > 0);
            };
            if (parts(one, other) && parts(other, one)) reach = 0;
            reach = std::min({reach, one.distance_to(other.from), other.distance_to(one.from)});
        });
    });
    return reach;
}

class Judge {
public:
    Judge(const MachinedGroup& group, const Machining& machining)
        : group_(group), machining_(machining) {}

    Verdict verdict() {
        for (std::size_t i = 0; i < group_.passes.size(); ++i) judge_pass(i);
        judge_cover();
        verdict_.faults = faults_.str();
        return verdict_;
    }

private:
    /// The files do not number the passes, but each lies within one loop of every earlier pass.
    [[nodiscard]] int passes_before(std::size_t loop) const {
        const Polyline& points = group_.passes[loop];
        const auto surrounds = [&](const Polyline& other) {
            return inside({&other, 1}, points.front()) ||
                   inside({&other, 1}, points[points.size() / 2]);
        };
        return static_cast<int>(
            std::ranges::count_if(std::span(group_.passes).first(loop), surrounds));
    }

    void judge_pass(std::size_t index) {
        const Polyline& loop = group_.passes[index];
        const int earlier = passes_before(index);
        const double least =
            machining_.first_distance + earlier * machining_.step - 0.1 - 0.03 * earlier;
        const double gap = gap_between({&loop, 1}, group_.boundary, least);
        if (gap == 0 || !inside(group_.boundary, loop.front())) {
            verdict_.leaves_region = true;
            note("a pass leaves the region", loop.front());
        } else if (gap < least) {
            note("pass " + std::to_string(earlier + 1) + " is too near by " +
                     std::to_string(least - gap),
                 loop.front());
        }
        if (distance(loop.front(), loop.back()) > 0.002) note("a pass is open", loop.front());
        if (signed_area(loop) > 0) note("a pass runs counter-clockwise", loop.front());
    }

    void judge_cover() {
        // Slivers are dropped, and a rounded corner falls short of the sharp one.
        constexpr double tolerance = 0.25;
        const double radius = machining_.tool_radius;
        const double rim = machining_.first_distance + radius;
        const Box2 box = box_of(group_.boundary.front());
        const Raster in_region = Raster::windings(box, group_.boundary);
        const Raster from_boundary = Raster::distances(box, group_.boundary, rim);
        const Raster from_tool = Raster::distances(box, group_.passes, radius + tolerance);
        const Raster in_rest = Raster::windings(box, group_.rest);
        const Raster from_rest = Raster::distances(box, group_.rest, tolerance);
        bool uncut = false;
        bool needless = false;
        for (int i = 0; i < in_region.size(); ++i) {
            if (!uncut && in_region[i] != 0 && from_boundary[i] >= rim && in_rest[i] == 0 &&
                from_tool[i] >= radius + tolerance && from_rest[i] >= tolerance) {
                uncut = true;
                note("material is neither cut nor reported", in_region.point(i));
            }
            if (!needless && in_rest[i] != 0 &&
                (in_region[i] == 0 || from_tool[i] < radius - tolerance)) {
                needless = true;
                note("rest material is reported where there is none", in_region.point(i));
            }
        }
    }

    void note(const std::string& fault, Vec2d place) {
        faults_ << fault << " at " << place.x << ' ' << place.y << '\n';
    }

    const MachinedGroup& group_;
    const Machining& machining_;
    Verdict verdict_;
    std::ostringstream faults_;
};

}  // namespace

Verdict judge(const MachinedGroup& group, const Machining& machining) {
    return Judge(group, machining).verdict();
}

}  // namespace fravel::flatfin
