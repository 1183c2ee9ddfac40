/*
 * Sends an entity to the converter that its type selects, along with the work files which that
 * converter writes. The header that the converter read last comes back unchanged, so the caller
 * can go on with the next entity. Planar types pass through one wrapper that begins and ends their
 * entity in the plane file, which is why their converters take no header.
 */
#include "programs/surfprep/converters/converters.hpp"

#include "support/run/errfuns.hpp"

namespace fravel::surfprep {
namespace {

using surface::PlaneWriter;

NextHeader convert_planar(NextHeader (*converter)(Conversion&, PlaneWriter&), Conversion& entity,
                          const EntityHeader& header, PlaneWriter& out) {
    out.begin_entity({header, entity.attributes().number, entity.attributes().scale});
    const NextHeader next = converter(entity, out);
    out.end_entity();
    return next;
}

[[noreturn]] void refuse_type(Conversion& entity, int type) {
    surface::ecrlig(entity.file);
    entity.reports.info().write_list("frvini31   ", "Unknown surface type  ", type,
                                     " in surface.dat");
    // This call must not return: the function is `[[noreturn]]`, and `convert` has no value to
    // give after its default case.
    support::errfat("frvinit", "Unknown surface type % in surface.dat", {type});
}

}  // namespace

void WorkFiles::close() {
    patches.close();
    nurbs.close();
    planes.close();
    patchworks.close();
    ruled.close();
    revolutions.close();
}

NextHeader convert(Conversion& entity, const EntityHeader& header, WorkFiles& files) {
    using enum surface::EntityType;
    // The comparison is by code, so every type up to `PowerPatch`, named or not, goes to `cvpat`
    // and never reaches `refuse_type`.
    if (header.type <= PowerPatch) return cvpat(entity, header, files.patches);
    switch (header.type) {
        case PowerPatchRange: return cvpat(entity, header, files.patches);
        case SplinePatchGrid: return cvbsp(entity, header, files.patches);
        case PatchworkSurface: return cvmiss(entity, header, files.patchworks, files.patches);
        case NurbsEntity: return cvnurb(entity, header, files.nurbs);
        case RevolutionSurface:
        case RuledSurface: return trtrev(entity, header, files.revolutions);
        case RuledPointSurface:
        case TabulatedCylinder: return cvreg(entity, header, files.ruled);
        case PlanarFace: return convert_planar(cvplan, entity, header, files.planes);
        case ParametricPlane: return convert_planar(cvplpa, entity, header, files.planes);
        case FaceGroup: return convert_planar(cvgrp, entity, header, files.planes);
        case PolygonList: return convert_planar(cvpoly, entity, header, files.planes);
        default: refuse_type(entity, code_of(header.type));
    }
}

}  // namespace fravel::surfprep
