#include "surface/handover/clipping.hpp"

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

}  // namespace

std::optional<Segment2> clip_to_cell(Segment2 segment, const Box2& cell, double tolerance) {
    const auto [from, to] = segment;
    FoundPoints found;
    if (cell.contains(from)) found.add(from);
    if (cell.contains(to)) found.add(to);
    if (found.count() == 2) return segment;

    for (const float x : {cell.x.min, cell.x.max}) {
        if (const auto y = intsegx(segment, x, cell.y, tolerance)) found.add({x, *y});
    }
    const Segment2 exchanged{{from.y, from.x}, {to.y, to.x}};
    for (const float y : {cell.y.min, cell.y.max}) {
        if (const auto x = intsegx(exchanged, y, cell.x, tolerance)) found.add({*x, y});
    }
    if (found.count() > 2) found.drop_repeats(tolerance);
    if (found.count() != 2) return std::nullopt;
    return found.first_two();
}

}  // namespace fravel::surface
