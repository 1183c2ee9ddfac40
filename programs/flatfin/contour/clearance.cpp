#include "programs/flatfin/contour/clearance.hpp"

#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {
namespace {

bool cross_each_other(Segment2 a, Segment2 b) {
    const auto parts = [](Segment2 line, Segment2 other) {
        return cross(line.direction(), other.from - line.from) *
                   cross(line.direction(), other.to - line.from) <
               0;
    };
    return parts(a, b) && parts(b, a);
}

/// Whether a box reaches into the band of half-width `reach` along the whole line of a segment.
auto meets_band(Segment2 segment, double reach) {
    const Vec2d along = segment.direction();
    const double width = reach * length(along);
    return [=](const Box2& box) {
        const Vec2d middle{box.x.middle(), box.y.middle()};
        const double spread =
            (std::abs(along.x) * box.y.size() + std::abs(along.y) * box.x.size()) / 2;
        return std::abs(cross(along, middle - segment.from)) <= width + spread;
    };
}

}  // namespace

Clearance::Clearance(std::span<const Vec2> contour)
    : polygon_(contour), counter_clockwise_(signed_area(contour) > 0) {}

bool Clearance::too_close(Vec2 point, double limit) {
    if (limit <= 0) return false;
    const auto is_obstacle = [&](std::size_t number) {
        const Segment2 segment = segment_of(polygon_.contour(), number);
        if (distance_squared(point, segment.from) >= limit * limit &&
            !lies_beside(point, segment, limit)) {
            return false;
        }
        last_obstacle_ = number;
        return true;
    };
    return is_obstacle(last_obstacle_) ||
           polygon_.segments().any_in(widened(box_around(point), static_cast<float>(limit)),
                                      is_obstacle);
}

Passage Clearance::passage(Segment2 connection, float offset, double tolerance) {
    if (agree(connection.from, connection.to, negligible)) return Passage::clear;
    const double limit = offset - tolerance;
    bool grazing = false;
    const auto is_obstacle = [&](std::size_t number) {
        const Segment2 segment = segment_of(polygon_.contour(), number);
        const Vec2 foot = piedperp(segment.from, connection).value_or(connection.from);
        const float gap = agree(foot, segment.from, limit) ? dist2(foot, segment.from) : offset;
        grazing |= gap < offset;
        if (gap >= limit && !cross_each_other(connection, segment)) return false;
        last_obstacle_ = number;
        return true;
    };
    if (is_obstacle(last_obstacle_) ||
        polygon_.segments().any_in(widened(box_around(connection), offset),
                                   meets_band(connection, 1.01 * offset), is_obstacle)) {
        return Passage::blocked;
    }
    return grazing ? Passage::grazing : Passage::clear;
}

std::vector<Segment2> Clearance::segments_beside(Vec2 point, float reach) const {
    std::vector<Segment2> found;
    polygon_.segments().for_each_in(widened(box_around(point), reach), [&](std::size_t number) {
        const Segment2 segment = segment_of(polygon_.contour(), number);
        if (lies_beside(point, segment, reach)) found.push_back(segment);
    });
    return found;
}

bool Clearance::is_on_the_left(Vec2 point) const {
    return polygon_.contains(point) == counter_clockwise_;
}

}  // namespace fravel::flatfin
