#include "programs/facetmk/trimming/trtarete.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/space/separator.hpp"
#include "platform/io/list_directed.hpp"
#include "programs/facetmk/trimming/bord3d.hpp"
#include "programs/facetmk/trimming/cells.hpp"
#include "programs/facetmk/trimming/segtrm.hpp"
#include "surface/geometry/polylines.hpp"

namespace fravel::facetmk {
namespace {

using surface::ContourPoints;

constexpr Vec3 pen_up{separator, separator, separator};

/// The corners of a whole cell as its sides chain: up the first line of u, and round.
constexpr std::array<Counts, 5> corner_steps{{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}};

/// What was computed lately at an exact (u, v): neighbouring cells share their border points.
class PointCache {
public:
    /// With room for a few columns of cells.
    explicit PointCache(int rows)
        : entries_(std::bit_ceil(static_cast<std::size_t>(8 * rows))),
          shift_(64 - std::countr_zero(entries_.size())) {}

    template <class Compute>
    const OrientedPoint& find(Vec2 at, Compute compute) {
        constexpr std::uint64_t scatter = 0x9E3779B97F4A7C15;
        Entry& entry = entries_[std::bit_cast<std::uint64_t>(at) * scatter >> shift_];
        if (entry.at != at) entry = {at, compute()};
        return entry.value;
    }

private:
    struct Entry {
        Vec2 at{std::numeric_limits<float>::quiet_NaN(), 0};
        OrientedPoint value;
    };

    std::vector<Entry> entries_;
    int shift_;
};

/// Writes the cells of one pass, all in one of its three forms.
class CellWriter {
public:
    CellWriter(const Pass& pass, Snap snap, ModelFile& file)
        : pass_(pass), normals_(pass.normals()), snap_(snap), file_(file), cache_(pass.grid.nv()) {}

    /// Writes a cell of the facet file.
    void ecfcel(const Cell& cell, double precifa) {
        file_.write_list(surface::simpol(contours_in_space(cell), precifa));
    }

    /// Writes a cell with the normal at its centre.
    void ecmcel(const Cell& cell) {
        constexpr double tolerance = 0.001;
        const Vec3 normal = normals_.norsrf(pass_.grid.cell_centre(cell.i, cell.j)).normal;
        file_.write_list(surface::simpol(contours_in_space(cell), tolerance), normal);
    }

    /// Writes a cell with a normal at every point.
    void ecgcel(const Cell& cell) {
        oriented_.clear();
        if (cell.is_whole()) {
            for (const Counts step : corner_steps) {
                oriented_.push_back(oriented_node(cell.i + step.u, cell.j + step.v));
            }
        } else {
            const auto in_plane = [](Vec2 at) { return Vec3(at, 0); };
            for (const Vec3& entry : chained(cell, in_plane, std::min(snap_.u, snap_.v))) {
                oriented_.push_back(oriented_entry(entry.xy()));
            }
            oriented_.pop_back();  // The last separator.
        }
        file_.write_list(oriented_);
    }

private:
    /// The cell's contours, each followed by a separator.
    const ContourPoints& contours_in_space(const Cell& cell) {
        constexpr double widest_gap = 0.01;
        if (!cell.is_whole()) {
            return chained(
                cell, [this](Vec2 at) { return point(at); }, widest_gap);
        }
        points_.clear();
        for (const Counts step : corner_steps) {
            points_.emplace_back(pass_.grid.point(cell.i + step.u, cell.j + step.v));
        }
        points_.push_back(pen_up);
        return points_;
    }

    template <class Place>
    const ContourPoints& chained(const Cell& cell, Place place, double widest_gap) {
        points_.clear();
        for (const Segment2& edge : cell.edges) {
            points_.insert(points_.end(), {place(edge.from), place(edge.to), pen_up});
        }
        return points_ = surface::chnpol(points_, widest_gap);
    }

    Vec3 point(Vec2 at) {
        return cache_.find(at, [&] { return OrientedPoint{pass_.surface.calofs(at.x, at.y)}; })
            .point;
    }

    OrientedPoint oriented_entry(Vec2 at) {
        if (is_separator(at)) return {pen_up, pen_up};
        return cache_.find(at, [&] { return normals_.norsrf(at); });
    }

    OrientedPoint oriented_node(int i, int j) {
        const Vec2 at = pass_.grid.parameters(i, j);
        return cache_.find(at, [&] { return normals_.norsrf(at, pass_.grid.point(i, j)); });
    }

    const Pass& pass_;
    Normals normals_;
    Snap snap_;
    ModelFile& file_;
    PointCache cache_;
    ContourPoints points_;
    std::vector<OrientedPoint> oriented_;
};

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
        if (entries + inner.size() <= most_entries) {
            borders.insert(borders.end(), inner.begin(), inner.end());
            entries += inner.size();
        } else {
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
    const Form form = draws ? draw_borders(pass, limits, edges, settings, model) : pass.form;

    ModelFile& file = pass.kind == PassKind::facet ? *model.facets() : model.surfaces();
    CellWriter writer(pass, snap, file);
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
