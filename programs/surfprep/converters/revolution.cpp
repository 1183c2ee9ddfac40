// The converter of the surfaces that are handed over in the form of the surface store.
#include <variant>

#include "programs/surfprep/converters/converters.hpp"
#include "surface/files/srflire.hpp"

namespace fravel::surfprep {

NextHeader trtrev(Conversion& entity, const EntityHeader& header, surface::RevolutionWriter& out) {
    entity.surface.load(
        surface::lisrfa(entity.file, header.type, header.value, entity.options.curves.end_knots));
    const auto& stored = std::get<surface::StoreSurface>(entity.surface.shape());

    // The surface stays one piece, so its reader finds the same side from the reference.
    const surface::SurfaceAttributes as_read = entity.attributes();
    const NextHeader next = entity.read_trimming_curves(surface::litete);
    entity.close_or_outline(chprms(stored).box);
    out.write(stored, as_read, entity.contour);
    return next;
}

}  // namespace fravel::surfprep
