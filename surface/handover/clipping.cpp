#include "surface/handover/clipping.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace fravel::surface {
namespace {

/// The two ends of a segment and its crossings with four sides, at most.
class FoundPoints {
public:
    void add(Vec2 point) { points_[count_++] = point; }

    void drop_repeats(double tolerance) {
        for (std::size_t kept = 0; kept < count_; ++kept) {
            for (std::size_t later = kept + 1; later < count_;) {
                const Vec2d gap = points_[later] - points_[kept];
                if (std::abs(gap.x) + std::abs(gap.y) < tolerance) {
                    points_[later] = points_[--count_];
                } else {
                    ++later;
                }
            }
        }
    }

    [[nodiscard]] std::size_t count() const { return count_; }
    [[nodiscard]] Segment2 first_two() const { return {points_[0], points_[1]}; }

private:
    std::array<Vec2, 6> points_;
    std::size_t count_ = 0;
};

/// `intsegx` with a side of a cell. Rounding can put a segment that runs through a corner just
/// outside both sides, and it would be lost: so a crossing that close to the side counts.
std::optional<double> side_crossing(Segment2 segment, double x, Interval side, double tolerance) {
    constexpr double rounding = 1e-6;  // Of the tolerance.
    if (std::abs(segment.direction().x) < tolerance) return intsegx(segment, x, side, tolerance);

    const std::optional<double> y = intsegx(segment, x, anywhere, tolerance);
    if (!y || !side.contains(*y, rounding * tolerance)) return std::nullopt;
    return std::clamp<double>(*y, side.min, side.max);
}

}  // namespace

std::optional<Segment2> clip_to_cell(Segment2 segment, const Box2& cell, double tolerance) {
    const auto [from, to] = segment;
    FoundPoints found;
    if (cell.contains(from)) found.add(from);
    if (cell.contains(to)) found.add(to);
    if (found.count() == 2) return segment;

    for (const float x : {cell.x.min, cell.x.max}) {
        if (const auto y = side_crossing(segment, x, cell.y, tolerance)) found.add({x, *y});
    }
    const Segment2 exchanged{{from.y, from.x}, {to.y, to.x}};
    for (const float y : {cell.y.min, cell.y.max}) {
        if (const auto x = side_crossing(exchanged, y, cell.x, tolerance)) found.add({*x, y});
    }
    if (found.count() > 2) found.drop_repeats(tolerance);
    if (found.count() != 2) return std::nullopt;
    return found.first_two();
}

}  // namespace fravel::surface
