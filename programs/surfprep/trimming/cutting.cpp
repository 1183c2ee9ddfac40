/*
 * Cuts a region along the grid of breakpoint lines and hands on one piece for each cell that holds
 * enough of it. coupcel gets one list of segments, first those of the contour and then stretches
 * of the grid lines, and sorts their indices into columns and, one column at a time, into rows. A
 * single CellCutter then clips the candidates of each cell and chains what is left into polylines.
 * Its enter has to run before the other public methods, which read the extent and edges that it
 * stores.
 */
#include "programs/surfprep/trimming/cutting.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "programs/surfprep/trimming/cell_edges.hpp"
#include "programs/surfprep/trimming/sides.hpp"
#include "surface/geometry/polylines.hpp"
#include "surface/handover/clipping.hpp"

namespace fravel::surfprep {
namespace {

using surface::ContourPoints;
using surface::ParameterBox;
using surface::Range;
using Indices = std::vector<std::size_t>;

/// In clearances: the rim of a cell, and how much of a whole cell the extent may lack.
constexpr double rim = 2;
// With a clearance of 0.01, a cell of width 1 counts as spanned once the extent is wider than 0.9.
constexpr double slack = 10;

// Widens the extent but never past the cell: 0.2 to 0.5 with a margin of 0.02 in a cell from 0 to
// 0.51 gives 0.18 to 0.51.
Range padded(Interval extent, double margin, Interval cell) {
    return {static_cast<float>(std::max<double>(extent.min - margin, cell.min)),
            static_cast<float>(std::min<double>(extent.max + margin, cell.max))};
}

ParameterBox as_parameters(const Box2& box) {
    return {{box.x.min, box.x.max}, {box.y.min, box.y.max}};
}

/// Appends a segment, going on from the last one where it starts there.
void append(ContourPoints& polylines, Vec2 from, Vec2 to) {
    if (from == to) return;
    // The comparison is exact, so even a tiny gap starts a new polyline; chnpol joins those later,
    // within its tolerance.
    if (polylines.empty() || polylines.back().xy() != from) {
        polylines.emplace_back(separator, separator, separator);
        polylines.emplace_back(from, 0);
    }
    polylines.emplace_back(to, 0);
}

/// Makes the piece of one cell after another.
class CellCutter {
public:
    // The list and the surface are kept by reference and must outlive the cutter. For clearances
    // of 0.01 and 0.02 the margins are 0.02 and 0.04 and the tolerance is 0.001.
    CellCutter(const TrimSegmentList& list, surface::CurrentSurface& surface,
               double chord_tolerance)
        : list_(list),
          surface_(surface),
          chord_tolerance_(chord_tolerance),
          margin_(rim * list.clearance),
          tolerance_(std::min(list.clearance.x, list.clearance.y) / 10),
          samples_(list.segments.size() - list.contour_count) {}

    /// Takes the parts of those segments that lie in the cell.
    void enter(const Box2& cell, const Indices& candidates) {
        cell_ = cell;
        extent_ = {};
        edges_.clear();
        for (const std::size_t index : candidates) {
            const std::optional<Segment2> part = clipcel(list_.segments[index], cell, tolerance_);
            // A segment that only touches the cell in a point is dropped, as it bounds nothing
            // here and would stretch the extent.
            if (!part || part->from == part->to) continue;
            extent_.include(part->from);
            extent_.include(part->to);
            edges_.push_back({*part, index});
        }
    }

    /// Whether the cell holds no more than a contour that was moved off its border leaves in it.
    [[nodiscard]] bool holds_a_mere_strip() const {
        // Being thin in one direction is enough, however long the strip is in the other.
        return extent_.x.size() < margin_.x || extent_.y.size() < margin_.y;
    }

    [[nodiscard]] std::optional<CellPiece> piece() {
        // Edges all round the rim belong to a whole cell, or to a notch that leaves none of it.
        const bool only_rim = spans_cell() && !has_inner_edge();
        // Rim edges alone cannot tell a full cell from an empty one, so the centre decides. If it
        // is enclosed, the piece gets an empty trim, which stands for the whole cell.
        if (edges_.empty() || (only_rim && !encloses_centre())) return std::nullopt;
        return CellPiece{
            as_parameters(cell_),
            as_parameters(extent_),
            {padded(extent_.x, margin_.x, cell_.x), padded(extent_.y, margin_.y, cell_.y)},
            only_rim ? Polyline() : chained_edges()};
    }

private:
    struct Edge {
        Segment2 part;
        std::size_t index;  ///< Of the segment in the list.
    };

    [[nodiscard]] bool spans_cell() const {
        return extent_.x.size() > cell_.x.size() - slack * list_.clearance.x &&
               extent_.y.size() > cell_.y.size() - slack * list_.clearance.y;
    }

    // Tests the middle of each edge, because an edge that crosses the cell may have both ends on
    // the border.
    [[nodiscard]] bool has_inner_edge() const {
        return std::ranges::any_of(edges_, [this](const Edge& edge) {
            const Vec2d middle = lerp(edge.part.from, edge.part.to, 0.5);
            return cell_.x.contains(middle.x, -margin_.x) && cell_.y.contains(middle.y, -margin_.y);
        });
    }

    // Even-odd test along a line from the centre down to the lower border. A plain rim is crossed
    // once there, so the centre is inside; a rim that is traced twice is crossed twice, so it is
    // outside.
    [[nodiscard]] bool encloses_centre() const {
        const Interval below{cell_.y.min, static_cast<float>(cell_.y.middle())};
        const auto crossings = std::ranges::count_if(edges_, [&](const Edge& edge) {
            return surface::intsegx(edge.part, cell_.x.middle(), below, 0).has_value();
        });
        return crossings % 2 == 1;
    }

    /// A stretch of a line is sampled once, for both its cells, and not at all for whole ones.
    const Polyline& samples_of(std::size_t index) {
        // Only grid stretches have a slot: with 40 contour segments, segment 42 uses slot 2. An
        // empty slot means that it has not been sampled yet.
        Polyline& samples = samples_[index - list_.contour_count];
        if (samples.empty()) samples = echseg(list_.segments[index], surface_, chord_tolerance_);
        return samples;
    }

    Polyline chained_edges() {
        polylines_.clear();
        for (const auto& [part, index] : edges_) {
            // Contour segments go in as clipped, without sampling.
            if (index < list_.contour_count) {
                append(polylines_, part.from, part.to);
                continue;
            }
            // The samples cover the whole stretch rather than the clipped part, so the cells on
            // both sides get identical points along their common border.
            const Polyline& points = samples_of(index);
            for (std::size_t i = 1; i < points.size(); ++i) {
                append(polylines_, points[i - 1], points[i]);
            }
        }
        const ContourPoints chains = surface::chnpol(polylines_, tolerance_);
        Polyline trim(chains.size());
        // A separator fills all three entries, so it is still recognisable once the third is
        // dropped.
        std::ranges::transform(chains, trim.begin(), &Vec3::xy);
        return trim;
    }

    const TrimSegmentList& list_;
    surface::CurrentSurface& surface_;
    double chord_tolerance_;
    Vec2d margin_;
    double tolerance_;
    // Outlives the single cell, unlike the members below, which are refilled for each one.
    std::vector<Polyline> samples_;

    Box2 cell_;
    Box2 extent_;
    std::vector<Edge> edges_;
    ContourPoints polylines_;
};

/// Enters a segment in the columns (axis 0) or rows (axis 1) that it touches.
void enter_in_strips(std::vector<Indices>& strips, std::span<const float> lines, std::size_t axis,
                     Segment2 segment, std::size_t index) {
    // The range is half-open, and a segment that reaches over several strips is entered in each of
    // them.
    const auto [first, end] = cells_touched(lines, segment.from[axis], segment.to[axis]);
    for (std::size_t strip = first; strip < end; ++strip) strips[strip].push_back(index);
}

}  // namespace

void coupcel(std::span<const Vec3> contour, const surface::BreakpointLists& lines,
             surface::CurrentSurface& surface, double chord_tolerance,
             const std::function<void(CellPiece)>& write) {
    const auto& [u, v] = lines;
    // Fewer than two lines bound no cell, and with an empty list the size minus one below would
    // wrap around.
    if (u.size() < 2 || v.size() < 2) return;
    // Strips are kept only where a single cell makes up the whole grid and the surface has no
    // NURBS description.
    const bool keeps_strips =
        u.size() == 2 && v.size() == 2 && surface.shape_if<surface::NurbsDescription>() == nullptr;

    const TrimSegmentList list = segcel(contour, lines);
    std::vector<Indices> columns(u.size() - 1);
    for (std::size_t index = 0; index < list.segments.size(); ++index) {
        enter_in_strips(columns, u, 0, list.segments[index], index);
    }

    CellCutter cutter(list, surface, chord_tolerance);
    std::vector<Indices> rows(v.size() - 1);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Indices left from the previous column would otherwise be tried again in this one.
        for (Indices& row : rows) row.clear();
        for (const std::size_t index : columns[i]) {
            // The rows are found from the whole segment, so some candidates may miss the cell;
            // clipping sorts them out.
            enter_in_strips(rows, v, 1, list.segments[index], index);
        }
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const Box2 cell{{u[i], u[i + 1]}, {v[k], v[k + 1]}};
            // Breakpoints that nearly coincide leave slivers between them, which are passed over
            // before any clipping.
            if (std::min(cell.x.size(), cell.y.size()) < narrowest_cell) continue;
            cutter.enter(cell, rows[k]);
            if (cutter.holds_a_mere_strip() && !keeps_strips) continue;
            if (std::optional<CellPiece> piece = cutter.piece()) write(*std::move(piece));
        }
    }
}

std::optional<Segment2> clipcel(Segment2 segment, const Box2& cell, double tolerance) {
    return surface::clip_to_cell(segment, cell, tolerance);
}

}  // namespace fravel::surfprep
