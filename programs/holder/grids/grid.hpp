// Height fields on a square lattice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/space/box.hpp"
#include "foundation/space/vec.hpp"

namespace fravel::holder {

inline constexpr float no_part = -99999.0F;   ///< A cell of a part grid that nothing has raised.
inline constexpr float no_holder = 99999.0F;  ///< A cell of a holder grid beside the holder.

/// A coarse cell is this many fine cells wide; a fine cell is one tolerance wide.
inline constexpr int coarse_cell_width = 4;

/// The nearest whole number, halves away from zero. Beyond any grid, it stops at a billion.
[[nodiscard]] inline int round_half_away(double value) {
    constexpr double limit = 1e9;
    if (!(value > -limit)) return -static_cast<int>(limit);
    if (value > limit) return static_cast<int>(limit);
    return static_cast<int>(value >= 0 ? value + 0.5 : value - 0.5);
}

/// How many times `step` fits into `length`.
[[nodiscard]] std::int64_t whole_steps(double length, float step);

/// One height for each cell. A position belongs to the cell whose lattice point is nearest.
struct Grid {
    /// Cells from `low` as far as `high`, all at the height `init`. When they do not fit into
    /// memory, says so and stops with the exit code -1.
    Grid(Vec2d low, Vec2d high, float cell_size, float init);

    /// Raises the cell under the point to its height. A point outside the grid is ignored.
    void SetMax(Vec3d point);

    /// Lowers the cell under the point to its height. A point outside the grid is ignored.
    void SetMin(Vec3d point);

    /// The index of the cell at that coordinate, which may lie outside the grid.
    [[nodiscard]] int column_of(double x) const { return round_half_away((x - x0) / step); }
    [[nodiscard]] int row_of(double y) const { return round_half_away((y - y0) / step); }

    [[nodiscard]] Vec2d centre_of(int i, int j) const { return Vec2d(x0, y0) + step * Vec2d(i, j); }

    /// A box around every position that falls into a cell, with room to spare for rounding.
    [[nodiscard]] Box2 reach() const;

    [[nodiscard]] const float& at(int i, int j) const { return cells[index_of(i, j)]; }
    [[nodiscard]] float& at(int i, int j) { return cells[index_of(i, j)]; }

    float x0;  ///< The lattice point of cell (0, 0).
    float y0;
    float step;
    int nx = 0;
    int ny = 0;
    std::vector<float> cells;
    std::unique_ptr<Grid> finer;  ///< The fine twin of a coarse grid.
    float zlow = 0;               ///< Of a holder grid: no cell is lower.
    float rmax = 0;               ///< Of a holder grid: half its width.

private:
    [[nodiscard]] std::size_t index_of(int i, int j) const {
        return static_cast<std::size_t>(i) * ny + j;
    }

    float* cell_under(Vec2d position);
};

}  // namespace fravel::holder
