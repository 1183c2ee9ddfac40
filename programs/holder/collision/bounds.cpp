/*
 * Precomputes the two bounds that let a search skip whole blocks: the highest part cell in a block
 * and the lowest holder cell over it.
 */
#include "programs/holder/collision/bounds.hpp"

#include <cstdlib>

namespace fravel::holder {
namespace {

/// The highest value in each square of 2^`levels` entries a side.
template <class Table>
HeightTable maxima_of(const Table& table, int columns, int rows, int levels) {
    // Rounded up, so a partial block at the edge counts too: 10 columns at `levels` 2 give 3
    // blocks, the last with columns 8 and 9.
    HeightTable maxima(((columns - 1) >> levels) + 1, ((rows - 1) >> levels) + 1, no_part);
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            float& highest = maxima.at(i >> levels, j >> levels);
            highest = std::max(highest, table.at(i, j));
        }
    }
    return maxima;
}

}  // namespace

BlockMaxima::BlockMaxima(const Grid& part, int top_level) {
    levels_.push_back(maxima_of(part, part.nx, part.ny, lowest_level));
    for (int level = lowest_level; level < top_level; ++level) {
        const HeightTable& below = levels_.back();
        // The new table is complete before `push_back` may move the others, so `below` is valid
        // while it is read.
        levels_.push_back(maxima_of(below, below.columns, below.rows, 1));
    }
}

HolderFloor::HolderFloor(const Grid& holder)
    : axis_(holder.nx / 2), lowest_beyond_(axis_ + 1, axis_ + 1, no_holder) {
    const auto lower = [this](int a, int b, float height) {
        lowest_beyond_.at(a, b) = std::min(lowest_beyond_.at(a, b), height);
    };
    for (int i = 0; i < holder.nx; ++i) {
        for (int j = 0; j < holder.ny; ++j) {
            // Folds the four quarters into one by distance from the axis. No row may lie farther
            // than `axis_` from it, as the table ends there.
            lower(std::abs(i - axis_), std::abs(j - axis_), holder.at(i, j));
        }
    }
    // Runs inward, so both outer neighbours are already final when an entry takes their minimum.
    for (int a = axis_; a >= 0; --a) {
        for (int b = axis_; b >= 0; --b) {
            if (a < axis_) lower(a, b, lowest_beyond_.at(a + 1, b));
            if (b < axis_) lower(a, b, lowest_beyond_.at(a, b + 1));
        }
    }
}

}  // namespace fravel::holder
