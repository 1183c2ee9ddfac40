// The level file $TMP/niv<i>.tmp, which hands a level's contours from one phase to the next.
//
// Its records are three reals. The first and the last are separators. Between them each contour is
// (99999, 99999, z) and its points (x, y, z), and island group g ends with (99999, g, z).
#pragma once

#include <span>
#include <vector>

#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/levels/fercont.hpp"

namespace fravel::flatfin {

struct LevelContours {
    float height = 0;  ///< Not known for a level without groups.

    /// Each group's outer contour and holes, with separators before, between and after them.
    std::vector<PointList> groups;
};

void write_level_file(int level, float height, std::span<const IslandGroup> groups);

/// Reads a level's groups, without repeated points and one-point spikes.
[[nodiscard]] LevelContours read_level_file(int level);

void delete_level_file(int level);

}  // namespace fravel::flatfin
