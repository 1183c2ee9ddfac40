/*
 * Turns trimmed cells into point lists for the model, in one of three forms: bare contours,
 * contours with one normal, or a normal at every point. A whole cell takes its corners straight
 * from the grid, whereas the edges of a cut cell are placed one by one and then chained into
 * contours. Points off the nodes go through a small cache, and the normals at nodes are kept for
 * the whole pass.
 */
#include "programs/facetmk/trimming/cell_writer.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "foundation/space/separator.hpp"

namespace fravel::facetmk {
namespace {

using surface::ContourPoints;

constexpr Vec3 pen_up{separator, separator, separator};

constexpr int cache_bits = 7;

}  // namespace

// Unused cache entries have separators as their key, which no real parameters equal, so they are
// not taken for hits.
CellWriter::CellWriter(const Pass& pass, const CellEdges& edges, Snap snap, ModelFile& file)
    : pass_(pass),
      edges_(edges),
      snap_(snap),
      file_(file),
      normals_(pass.normals()),
      cache_(1 << cache_bits, {pen_up.xy(), {pen_up, pen_up}}) {}

void CellWriter::ecfcel(const Cell& cell, double precifa) {
    file_.write_list(surface::simpol(contours_in_space(cell), precifa));
}

void CellWriter::ecmcel(const Cell& cell) {
    constexpr double tolerance = 0.001;
    // This is the centre of the full grid cell, even where the limits cut it away.
    const Vec3 normal = normals_.norsrf(pass_.grid.cell_centre(cell.i, cell.j)).normal;
    file_.write_list(surface::simpol(contours_in_space(cell), tolerance), normal);
}

void CellWriter::ecgcel(const Cell& cell) {
    if (node_normals_.empty()) take_inner_normals();
    oriented_.clear();
    if (cell.is_whole()) {
        for (const Node corner : corners_of(cell)) oriented_.push_back(oriented(corner));
    } else {
        // Chains in the parameter plane, so the gap allowed between edges is the smaller snap and
        // not a distance in space.
        const auto in_plane = [](Vec2 at) { return Vec3(at, 0); };
        const auto oriented_at = [&](Vec2 at) -> OrientedPoint {
            // Must come first, since a separator has no place on the surface.
            if (is_separator(at)) return {pen_up, pen_up};
            if (const std::optional<Node> node = corner_at(cell, at)) return oriented(*node);
            return cached(at, [&] { return normals_.norsrf(at); });
        };
        for (const Vec3& entry : chained(cell, in_plane, std::min(snap_.u, snap_.v))) {
            oriented_.push_back(oriented_at(entry.xy()));
        }
        oriented_.pop_back();  // The last separator.
    }
    file_.write_list(oriented_);
}

// The result refers to points_ and holds only until the next cell.
const ContourPoints& CellWriter::contours_in_space(const Cell& cell) {
    constexpr double widest_gap = 0.01;
    const Grid& grid = pass_.grid;
    if (cell.is_whole()) {
        points_.clear();
        for (const Node node : corners_of(cell)) points_.emplace_back(grid.point(node.i, node.j));
        points_.push_back(pen_up);
        return points_;
    }
    const auto in_space = [&](Vec2 at) {
        if (const auto node = corner_at(cell, at)) return Vec3(grid.point(node->i, node->j));
        // This entry has no computed normal, so a writer that has used this form must not go on
        // with ecgcel, which would take the entry as complete.
        return cached(at, [&] { return OrientedPoint{pass_.surface.calofs(at.x, at.y)}; }).point;
    };
    return chained(cell, in_space, widest_gap);
}

template <class Place>
const ContourPoints& CellWriter::chained(const Cell& cell, Place place, double widest_gap) {
    points_.clear();
    for (const Segment2& edge : cell.edges) {
        // Each edge starts as a polyline of its own; chnpol then joins those whose ends lie within
        // the gap.
        points_.insert(points_.end(), {place(edge.from), place(edge.to), pen_up});
    }
    return points_ = surface::chnpol(points_, widest_gap);
}

template <class Compute>
OrientedPoint CellWriter::cached(Vec2 at, Compute compute) {
    constexpr std::uint64_t scatter = 0x9E3779B97F4A7C15;
    // The product wraps round on purpose and its top 7 bits pick one of 128 entries. Two points
    // that share an entry displace each other, which costs a new computation but gives no wrong
    // value.
    CachedPoint& entry = cache_[std::bit_cast<std::uint64_t>(at) * scatter >> (64 - cache_bits)];
    if (entry.at != at) entry = {at, compute()};
    return entry.value;
}

std::array<CellWriter::Node, 5> CellWriter::corners_of(const Cell& cell) {
    const int i = cell.i;
    const int j = cell.j;
    return {{{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}, {i, j}}};
}

std::optional<CellWriter::Node> CellWriter::corner_at(const Cell& cell, Vec2 at) const {
    const GridLines& lines = pass_.grid.lines();
    // Picks the only corner that could match, then compares it exactly. A point on the first u
    // line but between the v lines is tested against (i, j + 1) and gives nothing.
    const Node node{at.x == lines.u[cell.i] ? cell.i : cell.i + 1,
                    at.y == lines.v[cell.j] ? cell.j : cell.j + 1};
    if (pass_.grid.parameters(node.i, node.j) != at) return std::nullopt;
    return node;
}

OrientedPoint CellWriter::oriented(Node node) {
    const Grid& grid = pass_.grid;
    const Vec3d point = grid.point(node.i, node.j);
    Vec3& normal = node_normals_[node.j * grid.nu() + node.i];
    // Zero can stand for unknown because norsrf gives unit vectors. node_normals_ must have its
    // full size before this is called.
    if (normal == Vec3()) normal = normals_.norsrf(grid.parameters(node.i, node.j), point).normal;
    return {Vec3(point), normal};
}

/// Cells come column by column, but a surface is far quicker to walk row by row.
void CellWriter::take_inner_normals() {
    const Grid& grid = pass_.grid;
    node_normals_.resize(grid.points().size());
    for (int j = 0; j < grid.nv(); ++j) {
        // Only nodes inside the limits are done in advance; oriented computes any other corner
        // when a cell asks for it.
        for (const Interval u : edges_.inside.v[j]) {
            const IndexRange inside = lines_between(grid.lines().u, u.min, u.max);
            for (int i = inside.first; i < inside.last; ++i) oriented({i, j});
        }
    }
}

}  // namespace fravel::facetmk
