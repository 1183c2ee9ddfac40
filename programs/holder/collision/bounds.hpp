// Bounds on the heights in a rectangle of cells, with which the collision test passes over all of
// them at once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "programs/holder/grids/grid.hpp"

namespace fravel::holder {

/// The cell indices from `first` to `last`, both included.
struct CellRange {
    int first = 0;
    int last = -1;

    [[nodiscard]] bool empty() const { return first > last; }
    [[nodiscard]] CellRange shifted(int by) const { return {first + by, last + by}; }

    [[nodiscard]] CellRange within(CellRange other) const {
        return {std::max(first, other.first), std::min(last, other.last)};
    }

    /// How many cells lie between the range and that index, the index included.
    [[nodiscard]] int distance_to(int index) const {
        return std::max(std::max(first - index, index - last), 0);
    }
};

/// A rectangle of cells.
struct CellBlock {
    CellRange columns;
    CellRange rows;
};

/// A table of heights.
struct HeightTable {
    HeightTable(int column_count, int row_count, float init)
        : columns(column_count),
          rows(row_count),
          heights(static_cast<std::size_t>(columns) * rows, init) {}

    [[nodiscard]] float at(int i, int j) const { return heights[index_of(i, j)]; }
    [[nodiscard]] float& at(int i, int j) { return heights[index_of(i, j)]; }

    int columns;
    int rows;
    std::vector<float> heights;

private:
    [[nodiscard]] std::size_t index_of(int i, int j) const {
        return static_cast<std::size_t>(i) * rows + j;
    }
};

/// A pyramid over a part grid. Block (i, j) of level k is the square of 2^k cells a side that
/// begins at cell (i 2^k, j 2^k); the pyramid knows its highest cell.
class BlockMaxima {
public:
    static constexpr int lowest_level = 2;

    /// The levels from `lowest_level` to `top_level`.
    BlockMaxima(const Grid& part, int top_level);

    [[nodiscard]] float highest(int level, int i, int j) const {
        return levels_[level - lowest_level].at(i, j);
    }

private:
    std::vector<HeightTable> levels_;
};

/// A lower bound on any rectangle of a holder grid: the lowest of all cells that are, in both
/// directions, at least as far from the axis. It is tight because a holder rises outward.
class HolderFloor {
public:
    explicit HolderFloor(const Grid& holder);

    [[nodiscard]] float lowest(CellBlock cells) const {
        return lowest_beyond_.at(cells.columns.distance_to(axis_), cells.rows.distance_to(axis_));
    }

private:
    int axis_;  ///< The column and the row of the middle cell.
    HeightTable lowest_beyond_;
};

}  // namespace fravel::holder
