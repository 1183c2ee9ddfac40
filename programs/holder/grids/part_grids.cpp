#include "programs/holder/grids/part_grids.hpp"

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

}  // namespace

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

void rasterise_segment(Grid& part, Vec3d from, Vec3d to) {
    const std::int64_t steps = whole_steps(distance(from, to), part.finer->step);
    raise(part, from);
    raise_along(part, {from, to, steps, 1, steps - 1});
    raise(part, to);
}

}  // namespace fravel::holder
