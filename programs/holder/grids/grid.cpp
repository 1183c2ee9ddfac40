#include "programs/holder/grids/grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "platform/io/stop.hpp"
#include "platform/os/console.hpp"
#include "platform/os/process.hpp"

namespace fravel::holder {
namespace {

[[noreturn]] void stop_for_lack_of_memory() {
    platform::console_line("\a*** Memory allocation failure in Grid::Grid.");
    throw platform::Stop{-1};
}

/// The system hands out more memory than it has and kills the process that fills it, so the size
/// is judged beforehand, with room for the bounds that the collision test keeps beside the cells.
bool fits_in_memory(std::int64_t columns, std::int64_t rows) {
    constexpr std::int64_t longest_side = 100'000'000;
    constexpr std::int64_t bytes_per_cell = sizeof(float) + 1;
    return std::max(columns, rows) <= longest_side &&
           columns * rows * bytes_per_cell <= platform::available_memory();
}

}  // namespace

std::int64_t whole_steps(double length, float step) {
    // In `float`, 0.1 fits into 10 a hundred times; the same 0.1 widened to `double` does not.
    constexpr float limit = 1e18F;
    return static_cast<std::int64_t>(std::clamp(static_cast<float>(length) / step, 0.0F, limit));
}

Grid::Grid(Vec2d low, Vec2d high, float cell_size, float init)
    : x0(static_cast<float>(low.x)), y0(static_cast<float>(low.y)), step(cell_size) {
    const std::int64_t columns = whole_steps(high.x - low.x, step) + 1;
    const std::int64_t rows = whole_steps(high.y - low.y, step) + 1;
    if (!fits_in_memory(columns, rows)) stop_for_lack_of_memory();

    nx = static_cast<int>(columns);
    ny = static_cast<int>(rows);
    try {
        cells.assign(columns * rows, init);
    } catch (const std::bad_alloc&) {
        stop_for_lack_of_memory();
    }
}

void Grid::SetMax(Vec3d point) {
    if (float* cell = cell_under(point.xy())) *cell = std::max(*cell, static_cast<float>(point.z));
}

void Grid::SetMin(Vec3d point) {
    if (float* cell = cell_under(point.xy())) *cell = std::min(*cell, static_cast<float>(point.z));
}

Box2 Grid::reach() const {
    // Half a cell beyond the last lattice points, and what rounding to `float` may add to that.
    const auto beyond = [this](double coordinate, double side) {
        const double spare = step + std::abs(coordinate) * std::numeric_limits<float>::epsilon();
        return static_cast<float>(coordinate + side * spare);
    };
    const Vec2d low = centre_of(0, 0);
    const Vec2d high = centre_of(nx - 1, ny - 1);
    return {{beyond(low.x, -1), beyond(high.x, 1)}, {beyond(low.y, -1), beyond(high.y, 1)}};
}

float* Grid::cell_under(Vec2d position) {
    const int i = column_of(position.x);
    const int j = row_of(position.y);
    return i >= 0 && i < nx && j >= 0 && j < ny ? &at(i, j) : nullptr;
}

}  // namespace fravel::holder
