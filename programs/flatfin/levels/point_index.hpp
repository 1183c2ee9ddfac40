#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::flatfin {

/// Finds which of a fixed set of points lie in a window, without looking at the others.
class PointIndex {
public:
    /// Any `window_width` gives the same answers; that of a usual window gives them fastest.
    PointIndex(std::span<const Vec2> points, double window_width);

    /// The positions of the points from `low` to `high`, bounds included, in ascending order.
    /// Valid until the next search.
    [[nodiscard]] std::span<const std::size_t> between(Vec2d low, Vec2d high);

    /// The same for the window that reaches `reach` to either side of `centre`.
    [[nodiscard]] std::span<const std::size_t> around(Vec2d centre, Vec2d reach) {
        return between(centre - reach, centre + reach);
    }

private:
    struct Entry {
        Vec2 point;
        std::size_t position;
    };

    /// A vertical strip that holds points: a range of the entries, ascending in y.
    struct Column {
        std::int64_t number;
        std::size_t first;
        std::size_t count;
    };

    [[nodiscard]] std::int64_t column_of(double x) const;

    double column_width_;
    std::vector<Entry> entries_;
    std::vector<Column> columns_;
    std::vector<std::size_t> found_;
};

}  // namespace fravel::flatfin
