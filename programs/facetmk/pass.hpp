#pragma once

#include <cstdint>

#include "programs/facetmk/sampling/density.hpp"
#include "programs/facetmk/sampling/grid.hpp"
#include "programs/facetmk/sampling/normals.hpp"
#include "programs/facetmk/sampling/refinement.hpp"
#include "surface/handover/piece.hpp"

namespace fravel::facetmk {

/// The facet pass writes to the facet file, the grid pass to frvsurf.new.
enum class PassKind { facet = 1, grid = 2 };

/// One pass over a piece, refined and ready to be written.
struct Pass {
    PassKind kind;
    Form form;  ///< Always a grid in the facet pass.
    surface::CurrentSurface& surface;
    const surface::SurfacePiece& piece;
    Lengths longest;
    Grid grid;

    [[nodiscard]] std::int32_t number() const { return piece.attributes.number; }
    [[nodiscard]] Normals normals() const { return {surface, piece.box, grid.counts(), longest}; }

    /// Whether it is the pass that writes the piece's borders.
    [[nodiscard]] bool draws(const Settings& settings) const {
        return !settings.newfacet && (kind == PassKind::grid || settings.measures());
    }
};

}  // namespace fravel::facetmk
