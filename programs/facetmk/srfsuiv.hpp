// The pieces of all work files, one after the other.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/io/direct_file.hpp"
#include "surface/evaluation/calpo.hpp"
#include "surface/handover/nurbs_file.hpp"
#include "surface/handover/patch_file.hpp"
#include "surface/handover/patchwork_file.hpp"
#include "surface/handover/piece.hpp"
#include "surface/handover/revolution_file.hpp"
#include "surface/handover/ruled_file.hpp"

namespace fravel::facetmk {

struct SourcedPiece {
    surface::SurfacePiece piece;
    std::string_view label;  ///< What the debug lines call its kind of surface.
};

class SurfaceIterator {
public:
    /// With debug lines, it tells when it has loaded a NURBS surface.
    SurfaceIterator(surface::CurrentSurface& surface, bool debug_lines)
        : surface_(surface), debug_lines_(debug_lines) {}

    /// The next piece, with both ranges ascending: patches first, then NURBS surfaces, surfaces of
    /// revolution, patchworks and ruled surfaces. The surface then gives its points, scaled and
    /// offset to the right side. Throws `platform::IoError` on a damaged file.
    [[nodiscard]] std::optional<SourcedPiece> srfsuiv();

private:
    [[nodiscard]] std::optional<SourcedPiece> read_piece();

    surface::CurrentSurface& surface_;
    bool debug_lines_;
    surface::PatchReader patches_;
    surface::NurbsReader nurbs_;
    surface::RevolutionReader revolutions_;
    surface::PatchworkReader patchworks_;
    surface::RuledReader ruled_;
};

/// The points, one in each record, after the record that holds their count. Throws
/// `platform::IoError` when they are not all there.
[[nodiscard]] Polyline3 read_counted_points(platform::DirectFile& file, std::int64_t count_record);

}  // namespace fravel::facetmk
