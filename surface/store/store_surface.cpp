/*
 * Reads a stored surface's type, arc angles and evaluator parameters out of its block.
 */
#include "surface/store/store_surface.hpp"

#include "surface/store/srfblall.hpp"

namespace fravel::surface {

EntityType StoreSurface::type() const {
    // A block still at its default of 0 ends here, as btbtyp is fatal for an address that is not
    // positive.
    return EntityType{code_of(btbtyp(store, block))};
}

std::optional<Range> StoreSurface::generatrix_arc() const {
    if (type() != EntityType::RevolutionSurface) return std::nullopt;
    const auto revolution = get_block<RevolutionSurface>(store, block);
    if (whole(revolution.generatrix_type) != code_of(StoreType::ArcCurve)) return std::nullopt;
    return revolution.box.u;
}

SurfaceParameters chprms(const StoreSurface& surface) {
    const bool ruled = surface.type() == EntityType::RuledSurface;
    // For a ruled surface prmsrf would give the ranges of its two curves.
    return {ruled ? ParameterBox{{0, 1}, {0, 1}} : prmsrf(surface.store, surface.block),
            valsrf(surface.store, surface.block)};
}

}  // namespace fravel::surface
