// Cells of a trimmed piece, from the parameter plane to the lists of the model.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "programs/facetmk/output/model.hpp"
#include "programs/facetmk/pass.hpp"
#include "programs/facetmk/trimming/cells.hpp"
#include "surface/geometry/polylines.hpp"

namespace fravel::facetmk {

/// Writes the cells of one pass, all in the same one of its three forms.
class CellWriter {
public:
    CellWriter(const Pass& pass, const CellEdges& edges, Snap snap, ModelFile& file);

    /// Writes a cell of the facet file.
    void ecfcel(const Cell& cell, double precifa);

    /// Writes a cell with the normal at its centre.
    void ecmcel(const Cell& cell);

    /// Writes a cell with a normal at every point.
    void ecgcel(const Cell& cell);

private:
    struct Node {
        int i = 0;
        int j = 0;
    };

    /// Neighbouring cells share the points of their sides, so the latest are kept by their (u, v).
    struct CachedPoint {
        Vec2 at;
        OrientedPoint value;
    };

    /// The cell's contours in space, each followed by a separator.
    const surface::ContourPoints& contours_in_space(const Cell& cell);

    template <class Place>
    const surface::ContourPoints& chained(const Cell& cell, Place place, double widest_gap);

    template <class Compute>
    OrientedPoint cached(Vec2 at, Compute compute);

    /// From the first corner round to it again, the way that the sides of a whole cell chain.
    [[nodiscard]] static std::array<Node, 5> corners_of(const Cell& cell);

    [[nodiscard]] std::optional<Node> corner_at(const Cell& cell, Vec2 at) const;
    OrientedPoint oriented(Node node);
    void take_inner_normals();

    const Pass& pass_;
    const CellEdges& edges_;
    Snap snap_;
    ModelFile& file_;
    Normals normals_;

    std::vector<CachedPoint> cache_;
    std::vector<Vec3> node_normals_;  ///< Row by row; zero until known.
    surface::ContourPoints points_;
    std::vector<OrientedPoint> oriented_;
};

}  // namespace fravel::facetmk
