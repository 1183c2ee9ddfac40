// Where the tool-centre surfaces cross a level.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "programs/flatfin/slicer/profil.hpp"
#include "programs/flatfin/slicer/tables.hpp"

namespace fravel::flatfin {

/// One segment for each cell of a grid that crosses the level. Cells at a gap have none.
[[nodiscard]] std::vector<LevelSegment> seccel(std::span<const Vec3> grid, std::size_t row_length,
                                               double level);

/// The crossings of a polyline with the level, paired by ascending y; none for an odd number.
[[nodiscard]] std::vector<LevelSegment> seccrb(std::span<const Vec3> polyline, double level);

/// The segments of the grid patches and curve groups that meet the window.
[[nodiscard]] std::vector<LevelSegment> secgri(const SlicerTables& tables, const Box2& window,
                                               double level);

}  // namespace fravel::flatfin
