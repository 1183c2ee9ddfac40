// The part of a trimmed piece that lies in each cell of its grid, in the parameter plane.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"
#include "programs/facetmk/trimming/segtrm.hpp"

namespace fravel::facetmk {

struct Cell {
    int i = 0;  ///< The grid node at its first corner.
    int j = 0;

    /// What bounds the inside of the cell, not yet chained; none when no limit touches it.
    std::span<const Segment2> edges;

    [[nodiscard]] bool is_whole() const { return edges.empty(); }
};

/// The part of a segment that lies in a cell.
[[nodiscard]] std::optional<Segment2> clpseg(Segment2 segment, const Box2& cell, Snap snap);

/// Visits, column by column, each cell that holds at least twice the snap tolerance of the piece in
/// both directions.
void for_each_cell(const CellEdges& edges, const GridLines& lines, Snap snap,
                   const std::function<void(const Cell&)>& visit);

}  // namespace fravel::facetmk
