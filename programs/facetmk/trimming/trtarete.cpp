/*
 * Writes one trimmed piece to the model: the limits are snapped, set against the grid, drawn as
 * borders when wanted, and then written cell by cell. The same edges and snap serve the borders
 * and the cells. Borders come first, because draw_borders also settles the form in which the cells
 * of a pass other than a facet pass are written.
 */
#include "programs/facetmk/trimming/trtarete.hpp"

#include <cstddef>
#include <span>

#include "platform/io/list_directed.hpp"
#include "programs/facetmk/trimming/bord3d.hpp"
#include "programs/facetmk/trimming/cell_writer.hpp"
#include "programs/facetmk/trimming/cells.hpp"
#include "programs/facetmk/trimming/segtrm.hpp"
#include "surface/geometry/polylines.hpp"

namespace fravel::facetmk {
namespace {

using surface::ContourPoints;

/// Writes the limits as borders, with the grid lines between the cells of the facettes form. When
/// those are too many to draw, the piece takes the grid form instead: the result.
Form draw_borders(const Pass& pass, std::span<const Vec2> limits, const CellEdges& edges,
                  const Settings& settings, Model& model) {
    constexpr std::size_t most_entries = 29800;
    ContourPoints borders = bord3d(pass.surface, limits);
    std::size_t entries = 1 + limits.size();
    Form form = pass.form;
    if (form == Form::facettes) {
        const ContourPoints inner = inner_lines(pass, edges);
        // With 20000 limit points the count starts at 20001, so 9799 inner points still fit and
        // 9800 do not.
        if (entries + inner.size() <= most_entries) {
            borders.insert(borders.end(), inner.begin(), inner.end());
            entries += inner.size();
        } else {
            // The inner lines are left out as a whole, while the limits are still drawn; the
            // caller then writes the cells with ecgcel.
            form = Form::grid;
        }
    }
    if (settings.debug_lines) platform::console_list("start edge ", static_cast<int>(entries));
    if (borders.size() > 3) model.ecbord(borders, pass.number());
    return form;
}

}  // namespace

void trtarete(const Pass& pass, const Settings& settings, Model& model) {
    const GridLines& lines = pass.grid.lines();
    const Snap snap = snap_tolerances(lines, pass.longest);
    const Polyline limits = snapped(pass.piece.trim, lines, snap);
    const CellEdges edges = segtrm(limits, lines, snap);
    const bool draws = pass.draws(settings) || settings.measures();
    // Without drawing nothing is counted, so the form of the pass stands.
    const Form form = draws ? draw_borders(pass, limits, edges, settings, model) : pass.form;

    // A facet pass needs the facets of the model to be there, as they are dereferenced unchecked.
    ModelFile& file = pass.kind == PassKind::facet ? *model.facets() : model.surfaces();
    CellWriter writer(pass, edges, snap, file);
    file.begin_lists();
    for_each_cell(edges, lines, snap, [&](const Cell& cell) {
        if (pass.kind == PassKind::facet) {
            writer.ecfcel(cell, settings.piece_precisions().precifa);
        } else if (form == Form::facettes) {
            writer.ecmcel(cell);
        } else {
            writer.ecgcel(cell);
        }
    });
    file.end_lists();
}

}  // namespace fravel::facetmk
