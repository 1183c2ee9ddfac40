#include "programs/holder/grids/part_grids.hpp"

#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/space/separator.hpp"

namespace fravel::holder {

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
    const auto raise = [&part](Vec3d point) {
        part.SetMax(point);
        part.finer->SetMax(point);
    };
    const std::int64_t steps = whole_steps(distance(from, to), part.finer->step);
    raise(from);
    for (std::int64_t k = 1; k < steps; ++k) {
        raise(lerp(from, to, static_cast<double>(k) / static_cast<double>(steps)));
    }
    raise(to);
}

}  // namespace fravel::holder
