// One converter for each type of surface. It is given the header just read, reads the entity's data
// and its curves, writes the work file and the display, and returns the header that follows. Data
// that is missing, malformed or absurd throws the `IoError` that names the file and the line.
#pragma once

#include "programs/surfprep/converters/conversion.hpp"
#include "surface/handover/nurbs_file.hpp"
#include "surface/handover/patch_file.hpp"
#include "surface/handover/patchwork_file.hpp"
#include "surface/handover/plane_file.hpp"
#include "surface/handover/revolution_file.hpp"
#include "surface/handover/ruled_file.hpp"

namespace fravel::surfprep {

/// The files that facetmk reads.
struct WorkFiles {
    surface::PatchWriter patches = surface::PatchWriter::cresurf();
    surface::NurbsWriter nurbs;
    surface::PlaneWriter planes;
    surface::PatchworkWriter patchworks;
    surface::RuledWriter ruled;
    surface::RevolutionWriter revolutions;

    void close();
};

/// Calls the converter of the header's type; a type that has none is fatal.
[[nodiscard]] NextHeader convert(Conversion& entity, const EntityHeader& header, WorkFiles& files);

/// Which index of a power-basis patch the first coordinate of a trimming polyline follows. On a
/// Bezier patch it is always the fastest.
enum class PowerIndex { slow, fastest };

/// Types 1, 2, 4 and 12: one polynomial patch.
[[nodiscard]] NextHeader cvpat(Conversion& entity, const EntityHeader& header,
                               surface::PatchWriter& out, PowerIndex index = PowerIndex::slow);

/// Type 8: a grid of patches, each of which is written on its own.
[[nodiscard]] NextHeader cvbsp(Conversion& entity, const EntityHeader& header,
                               surface::PatchWriter& out);

/// Type 20: a patchwork. One that is a single patch goes to `single_out`.
[[nodiscard]] NextHeader cvmiss(Conversion& entity, const EntityHeader& header,
                                surface::PatchworkWriter& out, surface::PatchWriter& single_out);

/// Type 9: a NURBS surface.
[[nodiscard]] NextHeader cvnurb(Conversion& entity, const EntityHeader& header,
                                surface::NurbsWriter& out);

/// Types 11 and 13: a surface of revolution or a ruled surface, handed over as it is.
[[nodiscard]] NextHeader trtrev(Conversion& entity, const EntityHeader& header,
                                surface::RevolutionWriter& out);

/// Types 17 and 18: a ruled surface or a tabulated cylinder, as two sampled curves.
[[nodiscard]] NextHeader cvreg(Conversion& entity, const EntityHeader& header,
                               surface::RuledWriter& out);

/// Type 10: a planar face with contours in space.
[[nodiscard]] NextHeader cvplan(Conversion& entity, surface::PlaneWriter& out);

/// Type 16: a plane with trimming curves.
[[nodiscard]] NextHeader cvplpa(Conversion& entity, surface::PlaneWriter& out);

/// Type 40: the planar faces that follow, whose contours are taken as they are.
[[nodiscard]] NextHeader cvgrp(Conversion& entity, surface::PlaneWriter& out);

/// Type 41: a list of polygons.
[[nodiscard]] NextHeader cvpoly(Conversion& entity, surface::PlaneWriter& out);

}  // namespace fravel::surfprep
