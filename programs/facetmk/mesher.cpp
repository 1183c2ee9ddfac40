/*
 * Meshes one surface piece at a time: a first sample gives the density, from which a refined grid
 * is built for the facet pass, the grid pass or both. Each pass then writes its grid and border
 * lines, or leaves a trimmed piece to `trtarete`. The sample stays in use to the end, since
 * repeated borders are looked up by it and not by the refined grid.
 */
#include "programs/facetmk/mesher.hpp"

#include <array>
#include <utility>

#include "platform/io/list_directed.hpp"
#include "programs/facetmk/trimming/trtarete.hpp"
#include "support/run/far_part.hpp"

namespace fravel::facetmk {
namespace {

/// Stops the run at a point of the surface that the model's lists would take for a separator. A
/// point of no number is left to the sample, which makes nothing of the piece.
void require_clear(Vec3d point, int surface) {
    if (is_finite(point)) {
        support::require_clear_of_separators("facetmk", "Surface", surface, point);
    }
}

void write_bare_grid(const Grid& grid, ModelFile& file) {
    file.begin_grid(grid.counts());
    for (const Vec3d& point : grid.points()) file.write_point(Vec3(point));
}

void write_grid(const Grid& grid, const Normals& normals, ModelFile& file) {
    file.begin_grid(grid.counts());
    for (int j = 0; j < grid.nv(); ++j) {
        for (int i = 0; i < grid.nu(); ++i) {
            file.write_point(normals.norsrf(grid.parameters(i, j), grid.point(i, j)));
        }
    }
}

void write_facettes(const Grid& grid, const Normals& normals, ModelFile& file) {
    const auto node = [&grid](int i, int j) { return Vec3(grid.point(i, j)); };
    file.begin_lists();
    // Cells number one less than nodes in each direction, so 3 by 3 nodes give 4 facettes.
    for (int j = 0; j + 1 < grid.nv(); ++j) {
        for (int i = 0; i + 1 < grid.nu(); ++i) {
            // The corners go round the cell and return to the first, which closes the outline; the
            // one normal is taken at the cell's centre.
            const std::array corners{node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1),
                                     node(i, j)};
            file.write_list(corners, normals.norsrf(grid.cell_centre(i, j)).normal);
        }
    }
    file.end_lists();
}

}  // namespace

void Mesher::mesh(const surface::SurfacePiece& piece) {
    drawn_.begin_piece(piece.attributes.number);
    const int number = piece.attributes.number;
    const Grid sample =
        echsrf(surface_, piece.box, [number](Vec3d point) { require_clear(point, number); });
    // Listed before the size test, so a piece too small to be meshed still has its sample in the
    // model, though no surface is begun for it.
    model_.list_sample(sample);
    const Density density = density_of(sample, settings_);
    if (density.is_negligible()) return;

    model_.surfaces().begin_surface(piece.attributes.number);
    // The facet pass depends on the model having a facet file, the grid pass on the settings not
    // asking for measures; one piece may go through both.
    if (ModelFile* facets = model_.facets()) {
        facets->begin_surface(piece.attributes.number);
        write(refine(PassKind::facet, piece, density), sample);
    }
    if (!settings_.measures()) write(refine(PassKind::grid, piece, density), sample);
}

Pass Mesher::refine(PassKind kind, const surface::SurfacePiece& piece,
                    const Density& density) const {
    const bool for_facets = kind == PassKind::facet;
    const Precisions precisions = settings_.piece_precisions();
    const float precision = for_facets ? precisions.precplaf : precisions.precplac;
    // Facets are always written as a plain grid with their own counts; only the grid pass has its
    // form chosen.
    const auto [form, counts] =
        for_facets ? FormChoice{Form::grid, density.facet} : choose_form(density, settings_);
    if (settings_.debug_lines) {
        platform::console_list("PASS   ", static_cast<int>(kind), counts.u, counts.v, precision,
                               piece.is_trimmed() ? 1 : 0, drawn_.size());
    }
    const Counts start = for_facets ? counts : with_even_cells(counts, density.shortest);
    const RefinementGoal goal{precision, density.longest, settings_.debug_lines};
    Grid grid = refined_grid(surface_, piece.box, start, goal);
    // Refinement can add points that the sample never met, so a piece whose sample was clear may
    // still reach the separators' range.
    for (const Vec3d point : grid.points()) require_clear(point, piece.attributes.number);
    return {.kind = kind,
            .form = form,
            .surface = surface_,
            .piece = piece,
            .longest = density.longest,
            .grid = std::move(grid)};
}

void Mesher::write(const Pass& pass, const Grid& sample) {
    if (pass.piece.is_trimmed()) {
        trtarete(pass, settings_, model_);
        return;
    }
    if (pass.draws(settings_)) draw_iso_lines(pass, sample);
    // The pointer is not null here, because `mesh` starts a facet pass only when there is a facet
    // file.
    if (pass.kind == PassKind::facet) {
        write_bare_grid(pass.grid, *model_.facets());
    } else if (pass.form == Form::facettes) {
        write_facettes(pass.grid, pass.normals(), model_.surfaces());
    } else {
        write_grid(pass.grid, pass.normals(), model_.surfaces());
    }
}

void Mesher::draw_iso_lines(const Pass& pass, const Grid& sample) {
    const Grid& grid = pass.grid;
    const auto draw = [&](const Polyline3& line) { model_.ecbord(line, pass.number()); };
    // Facettes show every grid line, without a look at the table: a grid of 3 by 4 nodes draws 7
    // lines. The other form draws its four borders at most.
    if (pass.form == Form::facettes) {
        for (int j = 0; j < grid.nv(); ++j) draw(grid.row(j));
        for (int i = 0; i < grid.nu(); ++i) draw(grid.column(i));
        return;
    }
    // A facet pass draws all four borders and, as `||` stops early, never consults the table; the
    // grid pass asks it about each border.
    const bool draws_again = pass.kind == PassKind::facet;
    if (draws_again || !drawn_.dbllig(sample, 0)) draw(grid.row(0));
    // The last row has a different index in each grid, say 4 in a sample of 5 rows and 16 in a
    // refined grid of 17, but it is the same border.
    if (draws_again || !drawn_.dbllig(sample, sample.nv() - 1)) draw(grid.row(grid.nv() - 1));
    if (draws_again || !drawn_.dblcol(sample, 0)) draw(grid.column(0));
    if (draws_again || !drawn_.dblcol(sample, sample.nu() - 1)) draw(grid.column(grid.nu() - 1));
}

}  // namespace fravel::facetmk
