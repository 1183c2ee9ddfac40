/*
 * Computes distances, sides, feet, offsets and crossings of segments from dot and cross products.
 * The functions keep no state and may be called in any order. Where a length or determinant to
 * divide by is zero or too small, they return nothing, so callers must test the result before
 * using it.
 */
#include "support/maths/primitives.hpp"

#include <cmath>
#include <utility>

#include "foundation/space/box.hpp"
#include "support/maths/point_lists.hpp"

namespace fravel::support {
namespace {

constexpr double no_length = 1e-5;
constexpr double negligible = 1e-7;

Side side_of(double turn) {
    return turn > 0 ? Side::left : turn < 0 ? Side::right : Side::neither;
}

template <class Point, class Segment>
std::optional<Point> foot_on(Point point, Segment segment) {
    const auto along = segment.direction();
    const double length_squared = dot(along, along);
    const double reach = dot(point - segment.from, along);
    // Both bounds are scaled by the squared length, which puts off the division until that length
    // is checked. On (0, 0) to (10, 0), the point (3, 4) has a reach of 30 out of 100 and its foot
    // at 0.3.
    if (length_squared <= negligible || reach < 0 || reach > length_squared) return std::nullopt;
    return segment.at(reach / length_squared);
}

std::optional<Vec2> shared_end(Segment2 a, Segment2 b) {
    for (const Vec2 end : {a.from, a.to}) {
        if (agree(end, b.from, negligible) || agree(end, b.to, negligible)) return end;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> dpdroi(Vec3d point, Segment3 line) {
    const double size = length(line.direction());
    if (size == 0) return std::nullopt;
    return length(cross(point - line.from, line.direction())) / size;
}

std::optional<double> dddroi(Segment3 a, Segment3 b) {
    const Vec3d normal = provec(a, b);
    if (dot(normal, normal) == 0) return std::nullopt;
    return std::abs(dot(a.from - b.from, normal)) / length(normal);
}

Side cotept(Segment2 line, Vec2d point) {
    return side_of(airtri(point, line.from, line.to));
}

Side sensvc(Segment2 first, Segment2 second) {
    constexpr double least_turn = 0.0001;
    const double turn = cross(first.direction(), second.direction());
    // The turn is the sine of the angle times both lengths, so short segments count as straight
    // sooner: a right angle between two of 0.005 gives 0.000025, which is neither side.
    return std::abs(turn) < least_turn ? Side::neither : side_of(turn);
}

std::optional<double> angsgt(Segment3 a, Segment3 b) {
    const double lengths = length(a.direction()) * length(b.direction());
    if (lengths == 0) return std::nullopt;
    // Rounding can lift the quotient just above 1, where acos gives no number. The absolute value
    // keeps the angle between 0 and a right angle.
    return std::acos(std::min(std::abs(dot(a.direction(), b.direction())) / lengths, 1.0));
}

std::optional<Vec3> prjsgt(Vec3 point, Segment3 segment) {
    return foot_on(point, segment);
}

std::optional<Vec2> prjsgt(Vec2 point, Segment2 segment) {
    return foot_on(point, segment);
}

std::optional<Vec2> ptdivi(Segment2 segment, double ratio) {
    if (std::abs(ratio + 1) <= no_length) return std::nullopt;
    // The ratio is that of the part before the point to the part after it: 3 gives 0.75 of the
    // way, and -1 has no such point.
    return segment.at(ratio / (ratio + 1));
}

std::optional<Vec2> prolon(Segment2 segment, double reach, SegmentEnd end) {
    if (end == SegmentEnd::from) std::swap(segment.from, segment.to);
    if (reach < no_length) return segment.to;
    const double size = length(segment.direction());
    if (size < no_length) return std::nullopt;
    return segment.at(1 + reach / size);
}

std::optional<Segment2> decsgt(Side side, Segment2 segment, double offset) {
    const double size = length(segment.direction());
    if (size < no_length) return std::nullopt;
    // With a side given, the sign of the offset is ignored; with neither, a positive offset moves
    // to the right.
    const double leftward =
        side == Side::neither ? -offset : static_cast<int>(side) * std::abs(offset);
    const Vec2d shift = turned_left(segment.direction()) / size * leftward;
    return Segment2{Vec2(segment.from + shift), Vec2(segment.to + shift)};
}

Polyline3 decoup(Segment3 segment, double step) {
    constexpr double least_step = 1e-6;
    constexpr double least_size = 0.0001;
    constexpr double fewest_steps = 3;
    constexpr double most_steps = 1000;
    const double size = length(segment.direction());
    const bool divisible = step >= least_step && size >= least_size && size / step >= fewest_steps;
    // The cast rounds down, so steps come out longer rather than shorter: 10 divided by 3 gives
    // three of 3.33.
    const int steps = divisible ? static_cast<int>(std::min(size / step, most_steps)) : 1;

    Polyline3 points{segment.from};
    for (int i = 1; i < steps; ++i) points.push_back(segment.at(static_cast<double>(i) / steps));
    points.push_back(segment.to);
    return points;
}

std::optional<Vec2> intsgt(Segment2 first, Segment2 second) {
    constexpr double overshoot = 0.002;
    const Box2 first_box = box_around(first);
    const Box2 second_box = box_around(second);
    if (!first_box.overlaps(second_box, negligible)) return std::nullopt;

    // Starting from the leftmost segment makes the result the same in either order.
    const auto [a, b] =
        second_box.x.min <= first_box.x.min ? std::pair(second, first) : std::pair(first, second);
    // This comes before the determinant so that collinear segments that touch at an end still meet
    // there.
    if (const auto end = shared_end(a, b)) return end;

    const double determinant = cross(a.direction(), b.direction());
    if (std::abs(determinant) <= negligible) return std::nullopt;

    // This is where the full lines cross; the boxes below then confine it to both segments, give
    // or take 0.002. For (0, 0) to (10, 0) and (4, -5) to (4, 5) it lies 40 / 100 of the way, at
    // (4, 0).
    const Vec2d point = lerp(a.from, a.to, cross(b.from - a.from, b.direction()) / determinant);
    if (!first_box.contains(point, overshoot) || !second_box.contains(point, overshoot)) {
        return std::nullopt;
    }
    return Vec2(point);
}

}  // namespace fravel::support
