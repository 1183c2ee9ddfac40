/*
 * Walks through the pieces of five readers, one kind of surface after another, and sets up the
 * shared surface for each piece before handing it out. read_piece finds the next piece, and
 * srfsuiv then orders its ranges and applies scale and offset. The surface thus fits only the
 * latest piece, so a caller must finish with one before asking for the next.
 */
#include "programs/facetmk/srfsuiv.hpp"

#include <utility>

#include "platform/io/list_directed.hpp"

namespace fravel::facetmk {
namespace {

using surface::CurrentSurface;
using surface::ParameterBox;

/// The pieces of a NURBS surface or a patchwork share the centre of the whole.
Vec2 centre_of(const CurrentSurface& surface, const ParameterBox& piece) {
    if (const auto* nurbs = surface.shape_if<surface::NurbsDescription>()) {
        return nurbs->box().centre();
    }
    if (const auto* patchwork = surface.shape_if<surface::Patchwork>()) {
        return patchwork->breakpoints.box().centre();
    }
    return piece.centre();
}

}  // namespace

std::optional<SourcedPiece> SurfaceIterator::srfsuiv() {
    std::optional<SourcedPiece> next = read_piece();
    if (!next) return std::nullopt;

    ParameterBox& box = next->piece.box;
    // Comes first, because the ordered box is stored with the offset and gives the centre for most
    // kinds of surface.
    box = {box.u.ascending(), box.v.ascending()};
    const surface::SurfaceAttributes& attributes = next->piece.attributes;
    surface_.fixech(attributes.scale);
    surface_.offset() = {attributes.offset, attributes.reference, box, centre_of(surface_, box)};
    // Comes last, once scale, offset, box and centre belong to this piece and no longer to the one
    // before.
    surface_.choose_offset_side();
    return next;
}

std::optional<SourcedPiece> SurfaceIterator::read_piece() {
    std::optional<surface::SurfacePiece> piece;
    // Stores what the reader gives in `piece`, which the return statements then move out. Readers
    // that have run out are asked again on every call and must go on giving nothing.
    const auto has_next = [&](auto& source) { return (piece = source.next(surface_)).has_value(); };
    if (has_next(patches_)) return SourcedPiece{*std::move(piece), " (b-surf)"};
    if (has_next(nurbs_)) {
        if (debug_lines_ && nurbs_.has_loaded_surface()) platform::console_list(".. read complete");
        return SourcedPiece{*std::move(piece), "(nurbs-s)"};
    }
    if (has_next(revolutions_)) return SourcedPiece{*std::move(piece), "(revol-s)"};
    if (has_next(patchworks_)) return SourcedPiece{*std::move(piece), "(splines-s)"};
    if (has_next(ruled_)) return SourcedPiece{*std::move(piece), "(tab. or ruled.)"};
    return std::nullopt;
}

Polyline3 read_counted_points(platform::DirectFile& file, std::int64_t count_record) {
    std::int32_t count = 0;
    file.read(count_record, "a point count", count);
    // Checked before the allocation, so a damaged count cannot ask for a huge one. A count of 3 in
    // record 7 needs records 8 to 10, so the file must hold at least 10.
    if (count < 0 || count > file.record_count() - count_record) {
        file.fail(count_record, "a point count that the file can hold");
    }
    Polyline3 points(count);
    std::int64_t record = count_record;
    for (Vec3& point : points) file.read(++record, "a point", point);
    return points;
}

}  // namespace fravel::facetmk
