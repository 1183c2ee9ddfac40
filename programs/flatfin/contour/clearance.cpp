/*
 * Answers how near points and connections come to one closed contour. A box tree picks the
 * candidate segments and an exact test decides on each. The yes-or-no queries share a cursor and
 * the number of the segment that last stopped one; that segment is tried before the tree is
 * searched, so these queries change the object.
 */
#include "programs/flatfin/contour/clearance.hpp"

#include <utility>

#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {
namespace {

/// The far end of the segment does not count: it is the start of the next.
bool comes_within(double limit, Vec2 point, Segment2 segment) {
    return distance_squared(point, segment.from) < limit * limit ||
           lies_beside(point, segment, limit);
}

/// Whether a box reaches into the band of half-width `reach` along the whole line of a segment.
auto meets_band(Segment2 segment, double reach) {
    // Both sides of the comparison are scaled by the segment's length, which saves a division. For
    // a direction of (10, 0), a reach of 0.5 and a box 2 high, it allows 5 + 10 = 15, so the
    // middle may lie 1.5 off the line.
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

template <class IsObstacle>
bool Clearance::is_stopped_again(const IsObstacle& is_obstacle) {
    // The memory is cleared first; the test sets it again if the segment still stands in the way.
    const std::optional<std::size_t> last = std::exchange(last_obstacle_, std::nullopt);
    return last && is_obstacle(*last);
}

bool Clearance::too_close(Vec2 point, double limit) {
    // The limit is squared later, so a negative one would otherwise act like a positive one.
    if (limit <= 0) return false;
    const auto is_obstacle = [&](std::size_t number) {
        if (!comes_within(limit, point, segment_of(polygon_.contour(), number))) return false;
        last_obstacle_ = number;
        return true;
    };
    return is_stopped_again(is_obstacle) ||
           cursor_.any_in(polygon_.segments(), widened(box_around(point), limit), is_obstacle);
}

bool Clearance::obstructs(Segment2 connection, double limit) {
    if (limit <= 0 || agree(connection.from, connection.to, negligible)) return false;
    const auto is_obstacle = [&](std::size_t number) {
        const Segment2 segment = segment_of(polygon_.contour(), number);
        // The roles are reversed here: the contour's vertex is the point and the connection is the
        // segment. Its far end is not tested, so the ends must already keep their distance.
        if (!comes_within(limit, segment.from, connection) &&
            !cross_each_other(connection, segment)) {
            return false;
        }
        last_obstacle_ = number;
        return true;
    };
    if (is_stopped_again(is_obstacle)) return true;
    // The box of a long slanted connection is mostly empty space, so the band along its line
    // narrows the search there.
    const Box2 window = widened(box_around(connection), limit);
    return agree(connection.from, connection.to, BoxTree::Cursor::range)
               ? cursor_.any_in(polygon_.segments(), window, is_obstacle)
               : polygon_.segments().any_in(window, meets_band(connection, limit), is_obstacle);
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
    // Inside a counter-clockwise contour is on its left; for a clockwise one the left is outside,
    // where false equals false.
    return polygon_.contains(point) == counter_clockwise_;
}

}  // namespace fravel::flatfin
