/*
 * Cuts a trimmed piece into the cells of its grid, one column at a time. The constructor of the
 * cutter sorts the limit segments by column, enter_column clips those of one column to its cells,
 * and cut adds the inside stretches of the grid lines around a cell. Edges are held for the
 * current column alone, so enter_column(i) must come before cut(i, j), and cut may run once per
 * cell, since it appends the sides to the same list.
 */
#include "programs/facetmk/trimming/cells.hpp"

#include <algorithm>
#include <vector>

#include "surface/handover/clipping.hpp"

namespace fravel::facetmk {
namespace {

using Segments = std::vector<Segment2>;

/// The cells of one direction that lie between two values or touch them.
IndexRange cells_between(std::span<const float> lines, float a, float b) {
    const IndexRange inner = lines_between(lines, a, b);
    const int cell_count = static_cast<int>(lines.size()) - 1;
    return {std::max(inner.first - 1, 0), std::min(inner.last, cell_count)};
}

// One stretch must span the whole side; two that span it together do not count.
bool covers(const InsideStretches& stretches, Interval side) {
    return std::ranges::any_of(stretches, [side](Interval stretch) {
        return stretch.min <= side.min && side.max <= stretch.max;
    });
}

class CellCutter {
public:
    // Needs at least one line in each direction, since the cell counts are the sizes less one.
    CellCutter(const CellEdges& edges, const GridLines& lines, Snap snap)
        : edges_(edges),
          lines_(lines),
          snap_(snap),
          strips_(lines.u.size() - 1),
          column_(lines.v.size() - 1) {
        for (const Segment2& limit : edges.limits) {
            const IndexRange met = cells_between(lines.u, limit.from.x, limit.to.x);
            for (int i = met.first; i < met.last; ++i) strips_[i].push_back(limit);
        }
    }

    /// Shares out the limits among the cells of the column.
    void enter_column(int i) {
        for (Segments& cell : column_) cell.clear();
        for (const Segment2& limit : strips_[i]) {
            const IndexRange met = cells_between(lines_.v, limit.from.y, limit.to.y);
            for (int j = met.first; j < met.last; ++j) {
                // The range comes from the whole limit, so a slanted one is also tried on cells it
                // misses and yields no part there.
                if (const auto part = clpseg(limit, box(i, j), snap_)) column_[j].push_back(*part);
            }
        }
    }

    /// A cell of the column entered last, unless it is empty.
    std::optional<Cell> cut(int i, int j) {
        Segments& edges = column_[j];
        Box2 extent = box(i, j);
        // Without limits and with all four sides inside, the cell is whole: it keeps its full box
        // and no edges. One outside the limits gets no edges either, but its extent is reset and
        // the size test drops it.
        if (!edges.empty() || !has_every_side(i, j)) {
            add_sides(i, j);
            extent = {};
            for (const Segment2& edge : edges) {
                extent.include(edge.from);
                extent.include(edge.to);
            }
        }
        if (extent.x.size() < 2 * snap_.u || extent.y.size() < 2 * snap_.v) return std::nullopt;
        // The cell is a view of column_[j], so its edges last until the next enter_column.
        return Cell{i, j, edges};
    }

private:
    [[nodiscard]] Box2 box(int i, int j) const {
        return {{lines_.u[i], lines_.u[i + 1]}, {lines_.v[j], lines_.v[j + 1]}};
    }

    [[nodiscard]] bool has_every_side(int i, int j) const {
        const Box2 cell = box(i, j);
        // Stretches on a line of constant u run along v, hence the comparison with cell.y.
        return covers(edges_.inside.u[i], cell.y) && covers(edges_.inside.u[i + 1], cell.y) &&
               covers(edges_.inside.v[j], cell.x) && covers(edges_.inside.v[j + 1], cell.x);
    }

    /// Adds what lies inside the limits of the cell's own four sides.
    void add_sides(int i, int j) {
        const Box2 cell = box(i, j);
        const auto add = [&](Segment2 stretch) {
            if (const auto side = clpseg(stretch, cell, snap_)) column_[j].push_back(*side);
        };
        for (const int line : {i, i + 1}) {
            const float u = lines_.u[line];
            for (const Interval v : edges_.inside.u[line]) {
                // A stretch may run past many cells, so it is clipped to this one; the neighbour
                // across the line gets its own copy.
                if (v.overlaps(cell.y)) add({{u, v.min}, {u, v.max}});
            }
        }
        for (const int line : {j, j + 1}) {
            const float v = lines_.v[line];
            for (const Interval u : edges_.inside.v[line]) {
                if (u.overlaps(cell.x)) add({{u.min, v}, {u.max, v}});
            }
        }
    }

    // Both are held by reference and must outlive the cutter.
    const CellEdges& edges_;
    const GridLines& lines_;
    Snap snap_;
    std::vector<Segments> strips_;  ///< The limits that meet each column.
    std::vector<Segments> column_;  ///< The edges of each cell of the current column.
};

}  // namespace

std::optional<Segment2> clpseg(Segment2 segment, const Box2& cell, Snap snap) {
    // The clipping takes a single tolerance, so the finer of the two serves both directions.
    return surface::clip_to_cell(segment, cell, std::min(snap.u, snap.v));
}

void for_each_cell(const CellEdges& edges, const GridLines& lines, Snap snap,
                   const std::function<void(const Cell&)>& visit) {
    CellCutter cutter(edges, lines, snap);
    for (int i = 0; i + 1 < std::ssize(lines.u); ++i) {
        cutter.enter_column(i);
        for (int j = 0; j + 1 < std::ssize(lines.v); ++j) {
            if (const std::optional<Cell> cell = cutter.cut(i, j)) visit(*cell);
        }
    }
}

}  // namespace fravel::facetmk
