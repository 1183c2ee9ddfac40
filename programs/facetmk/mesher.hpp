#pragma once

#include "programs/facetmk/output/iso_lines.hpp"
#include "programs/facetmk/output/model.hpp"
#include "programs/facetmk/pass.hpp"
#include "programs/facetmk/settings.hpp"
#include "surface/evaluation/calpo.hpp"
#include "surface/handover/piece.hpp"

namespace fravel::facetmk {

/// Turns pieces into the records of the model.
class Mesher {
public:
    Mesher(surface::CurrentSurface& surface, const Settings& settings, Model& model)
        : surface_(surface), settings_(settings), model_(model) {}

    /// Samples and writes a piece of the current surface, unless it is under 0.05 across. A piece
    /// that reaches the separators' range stops the run.
    void mesh(const surface::SurfacePiece& piece);

private:
    [[nodiscard]] Pass refine(PassKind kind, const surface::SurfacePiece& piece,
                              const Density& density) const;
    void write(const Pass& pass, const Grid& sample);
    void draw_iso_lines(const Pass& pass, const Grid& sample);

    surface::CurrentSurface& surface_;
    const Settings& settings_;
    Model& model_;
    IsoLineTable drawn_;
};

}  // namespace fravel::facetmk
