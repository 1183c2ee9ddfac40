#include "programs/holder/grids/part_grids.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/space/separator.hpp"

namespace fravel::holder {
namespace {

/// The points `first` to `last` of a segment that is cut into `steps`.
struct Samples {
    Vec3d from;
    Vec3d to;
    std::int64_t steps;
    std::int64_t first;
    std::int64_t last;

    [[nodiscard]] Vec3d at(std::int64_t k) const {
        return lerp(from, to, static_cast<double>(k) / static_cast<double>(steps));
    }
};

void raise(Grid& part, Vec3d point) {
    part.SetMax(point);
    part.finer->SetMax(point);
}

bool share_a_cell(const Grid& grid, Vec3d a, Vec3d b) {
    return grid.column_of(a.x) == grid.column_of(b.x) && grid.row_of(a.y) == grid.row_of(b.y);
}

/// Of the samples in one cell, the first or the last is the highest. So a wall costs by its width,
/// however high it is.
void raise_along(Grid& part, const Samples& samples) {
    constexpr std::int64_t few = 32;
    const auto& [from, to, steps, first, last] = samples;
    if (last - first < few) {
        for (std::int64_t k = first; k <= last; ++k) raise(part, samples.at(k));
        return;
    }
    const Vec3d start = samples.at(first);
    const Vec3d end = samples.at(last);
    if (share_a_cell(*part.finer, start, end) && share_a_cell(part, start, end)) {
        raise(part, start);
        raise(part, end);
        return;
    }
    const std::int64_t middle = (first + last) / 2;
    raise_along(part, {from, to, steps, first, middle});
    raise_along(part, {from, to, steps, middle + 1, last});
}

/// The fractions of a segment, from 0 to 1, between which it lies in a box.
struct Stretch {
    double enter = 0;
    double leave = 1;
};

/// Nothing when the segment misses the box.
std::optional<Stretch> stretch_within(const Box2& box, Vec3d from, Vec3d to) {
    Stretch stretch;
    for (const std::size_t axis : {0, 1}) {
        const Interval range = axis == 0 ? box.x : box.y;
        const double change = to[axis] - from[axis];
        if (change == 0) {
            if (!range.contains(from[axis])) return std::nullopt;
            continue;
        }
        const double at_min = (range.min - from[axis]) / change;
        const double at_max = (range.max - from[axis]) / change;
        stretch.enter = std::max(stretch.enter, std::min(at_min, at_max));
        stretch.leave = std::min(stretch.leave, std::max(at_min, at_max));
    }
    if (stretch.enter > stretch.leave) return std::nullopt;
    return stretch;
}

}  // namespace

Box2 part_reach(const Grid& part) {
    Box2 reach = part.reach();
    reach.include(part.finer->reach());
    return reach;
}

std::optional<Grid> create_part_grids(const Box2& box, float tolerance) {
    const Vec2d low(box.x.min, box.y.min);
    const Vec2d high(box.x.max, box.y.max);
    if (box.empty() || !is_plausible(low) || !is_plausible(high)) return std::nullopt;

    const auto grid_around_box = [&](float step) {
        const Vec2d margin(step, step);
        return Grid(low - margin, high + margin, step, no_part);
    };
    auto fine = std::make_unique<Grid>(grid_around_box(tolerance));
    Grid coarse = grid_around_box(coarse_cell_width * tolerance);
    coarse.finer = std::move(fine);
    return coarse;
}

// Samples beyond the grids raise nothing: a segment far longer than the part would have countless.
void rasterise_segment(Grid& part, Vec3d from, Vec3d to) {
    const std::int64_t steps = whole_steps(distance(from, to), part.finer->step);
    raise(part, from);
    if (const std::optional<Stretch> within = stretch_within(part_reach(part), from, to)) {
        const auto sample = [steps](double fraction) {
            return static_cast<std::int64_t>(fraction * static_cast<double>(steps));
        };
        const std::int64_t first = std::max<std::int64_t>(sample(within->enter) - 1, 1);
        const std::int64_t last = std::min<std::int64_t>(sample(within->leave) + 1, steps - 1);
        raise_along(part, {from, to, steps, first, last});
    }
    raise(part, to);
}

}  // namespace fravel::holder
