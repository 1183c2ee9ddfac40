/*
 * Sorts the points once into vertical strips, and by y within a strip, so that a search touches
 * little more than its window. A search bisects for the first strip, then for the lowest point in
 * each strip it crosses. Its results go into a buffer that the next search overwrites.
 */
#include "programs/flatfin/levels/point_index.hpp"

#include <algorithm>
#include <cmath>

namespace fravel::flatfin {
namespace {

constexpr double narrowest_column = 0.01;

}  // namespace

PointIndex::PointIndex(std::span<const Vec2> points, double window_width)
    : column_width_(std::max(window_width, narrowest_column)) {
    entries_.reserve(points.size());
    for (const Vec2 point : points) entries_.push_back({point, entries_.size()});
    std::ranges::sort(entries_, {}, [](const Entry& entry) { return entry.point.x; });

    // The sort by x leaves a strip's points side by side and the strip numbers ascending, as the
    // bisection needs. Empty strips are not stored: with width 2, x of 1, 3 and 9 gives numbers 0,
    // 1 and 4.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::int64_t number = column_of(entries_[i].point.x);
        if (columns_.empty() || columns_.back().number != number) {
            columns_.push_back({number, i, 0});
        }
        ++columns_.back().count;
    }
    for (const Column& column : columns_) {
        std::ranges::sort(std::span(entries_).subspan(column.first, column.count), {},
                          [](const Entry& entry) { return entry.point.y; });
    }
}

std::span<const std::size_t> PointIndex::between(Vec2d low, Vec2d high) {
    found_.clear();
    const std::int64_t last = column_of(high.x);
    auto column = std::ranges::lower_bound(columns_, column_of(low.x), {}, &Column::number);
    for (; column != columns_.end() && column->number <= last; ++column) {
        const auto strip = std::span(entries_).subspan(column->first, column->count);
        auto entry = std::ranges::partition_point(
            strip, [low](const Entry& each) { return each.point.y < low.y; });
        for (; entry != strip.end() && entry->point.y <= high.y; ++entry) {
            // The outermost strips may reach past the window.
            const double x = entry->point.x;
            if (x >= low.x && x <= high.x) found_.push_back(entry->position);
        }
    }
    std::ranges::sort(found_);
    return found_;
}

std::int64_t PointIndex::column_of(double x) const {
    return static_cast<std::int64_t>(std::floor(x / column_width_));
}

}  // namespace fravel::flatfin
