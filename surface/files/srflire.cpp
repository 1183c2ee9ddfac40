/*
 * Reads a surface of revolution or a ruled surface, with its curves, from a surface file into the
 * store that the result carries. `lisrfa` picks `lirev` or `lireg`; each allocates the surface's
 * block, reads the surface's own numbers and fetches its curves through `licrba`, which reads an
 * entity header and passes it to `licrbt`. A composite calls `licrba` again for its members, while
 * `licorb` yields an arc, a segment or a simple curve. The file is read in one pass, so the order
 * of the reading statements is the order of the data.
 */
#include "surface/files/srflire.hpp"

#include <utility>

#include "foundation/space/separator.hpp"
#include "support/run/errfuns.hpp"
#include "surface/evaluation/srfeval.hpp"
#include "surface/files/lines.hpp"
#include "surface/shapes/reading.hpp"
#include "surface/store/srfblall.hpp"

namespace fravel::surface {
namespace {

using platform::TextReader;
using support::errfat;

/// The number by which a message calls the surface file.
constexpr int surface_file_unit = 15;

Vec3 read_point(TextReader& file) {
    return plausible(file, lirel3(file));
}

Range read_range(TextReader& file) {
    const Range range = lirel2(file);
    // The two ends are packed into a `Vec2` so that one call tests the size of both.
    if (!is_plausible(Vec2(range.start, range.end))) file.fail("parameters under a million");
    return range;
}

/// The file gives the matrix row by row.
Frame read_frame(TextReader& file) {
    // Each point read is a row, and the return below turns rows into columns: rows 1 2 3, 4 5 6
    // and 7 8 9 give 1 4 7 as the first vector. The fourth point is passed on as it stands.
    const Vec3 x = read_point(file);
    const Vec3 y = read_point(file);
    const Vec3 z = read_point(file);
    return {{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}, read_point(file)};
}

/// Reads the surface's curve number `index`. Returns its block, or its simple type negated.
int read_surface_curve(TextReader& file, StoreSurface& surface, int index, EndKnots end_knots) {
    CurveReference curve = licrba(file, surface.store, end_knots);
    if (const StoreBlock* block = std::get_if<StoreBlock>(&curve)) return *block;

    // The surface takes over the curve here; the caller gets only a number to put into the
    // surface's block.
    const SimpleCurve& simple = surface.simple_curves[index] =
        std::get<SimpleCurve>(std::move(curve));
    // A polyline keeps its data in `points`, so both lists of poles are empty.
    if (simple.poles.empty() && simple.nurbs.poles.empty()) {
        file.fail("an exact curve: a polyline cannot define a surface of type 11 or 13");
    }
    // The minus sign tells the callers that this is a type and not the address of a block.
    return -code_of(simple.type);
}

}  // namespace

StoreSurface lisrfa(TextReader& file, EntityType type, float value, EndKnots end_knots) {
    if (type != EntityType::RevolutionSurface && type != EntityType::RuledSurface) {
        errfat("lisrfa", "Surface type % unknown", {code_of(type)});
    }
    StoreSurface surface =
        type == EntityType::RuledSurface ? lireg(file, end_knots) : lirev(file, end_knots);
    // The value is set last, after `lireg` or `lirev` has put the whole block.
    set_value(surface.store, surface.block, value);
    return surface;
}

StoreSurface lirev(TextReader& file, EndKnots end_knots) {
    StoreSurface surface;
    surface.block = alltyp(surface.store, RevolutionSurface::type);

    RevolutionSurface revolution;
    revolution.box.v = read_range(file);
    revolution.axis_point = read_point(file);
    revolution.axis_direction = read_point(file);
    // A zero vector gives no axis to turn about, so it is refused before `crerev` builds frames
    // from it.
    if (revolution.axis_direction == Vec3()) file.fail("the direction of an axis");
    revolution.reference_point = read_point(file);
    revolution.frames =
        crerev(revolution.axis_point, revolution.axis_direction, revolution.reference_point);

    const int curve = read_surface_curve(file, surface, 0, end_knots);
    const bool stored = curve > 0;
    // The file gives only the v range; the u range is that of the generatrix, which must therefore
    // be read first.
    revolution.box.u = stored ? prmcrb(surface.store, curve) : prmsmp(surface.simple_curves[0]);
    revolution.generatrix_type =
        static_cast<float>(stored ? code_of(typblc(surface.store, curve)) : curve);
    // The surface's address is subtracted in both cases. With the surface at 1, a simple curve of
    // type 6 gives -6 as the type and -7 here; `ecsurf` needs only the sign to know that the curve
    // is in `simple_curves`.
    revolution.generatrix = static_cast<float>(curve - surface.block);
    put_block(surface.store, surface.block, revolution);
    return surface;
}

StoreSurface lireg(TextReader& file, EndKnots end_knots) {
    StoreSurface surface;
    surface.block = alltyp(surface.store, RuledSurface::type);

    RuledSurface ruled;
    for (float& mode : ruled.modes) mode = static_cast<float>(liint1(file));
    for (const int index : {0, 1}) {
        ruled.ranges[index] = read_range(file);
        const int curve = read_surface_curve(file, surface, index, end_knots);
        // A ruled surface has no separate word for the type of a curve, so a simple curve leaves
        // its negated type here unchanged.
        ruled.curves[index] = static_cast<float>(curve > 0 ? curve - surface.block : curve);
    }
    put_block(surface.store, surface.block, ruled);
    return surface;
}

CurveReference licrba(TextReader& file, SurfaceStore& store, EndKnots end_knots) {
    const std::optional<EntityHeader> header = litete(file);
    if (!header) {
        ecrlig(file);
        errfat("licrba", "Unexpected EOF unit %", {surface_file_unit});
    }
    return licrbt(file, store, *header, end_knots);
}

CurveReference licrbt(TextReader& file, SurfaceStore& store, const EntityHeader& header,
                      EndKnots end_knots) {
    if (header.type == EntityType::CompositeCurve) return liccmp(file, store, header.nu);
    return licorb(file, store, header, end_knots);
}

CurveReference licorb(TextReader& file, SurfaceStore& store, const EntityHeader& header,
                      EndKnots end_knots) {
    if (header.type == EntityType::ArcCurve) return liarc(file, store);
    if (header.type == EntityType::LineSegment) return lisegm(file, store);
    // For a type it does not know, `read_simple_curve` returns nothing, which ends in the fatal
    // error below.
    std::optional<SimpleCurve> curve = read_simple_curve(file, header, {.end_knots = end_knots});
    if (!curve) errfat("licorb", "Type de courbe % inconnu", {code_of(header.type)});
    return *std::move(curve);
}

StoreBlock liccmp(TextReader& file, SurfaceStore& store, int member_count) {
    if (member_count < 1) file.fail("a composite curve with members");
    const std::optional<StoreBlock> composite = allocate_composite(store, member_count);
    if (!composite) {
        errfat("liccmp", "Not enough memory (% needed) for % curves",
               {composite_size(member_count), member_count});
    }
    for (int index = 0; index < member_count; ++index) {
        // Any curve may come back, even another composite; the test below lets through only blocks
        // that are not composites.
        const CurveReference member = licrba(file, store);
        const StoreBlock* block = std::get_if<StoreBlock>(&member);
        if (block == nullptr || typblc(store, *block) == StoreType::CompositeCurve) {
            file.fail("an arc or a segment as the member of a composite curve");
        }
        append_member(store, *composite, index, *block);
    }
    return *composite;
}

StoreBlock liarc(TextReader& file, SurfaceStore& store) {
    const StoreBlock block = alltyp(store, ArcCurve::type);
    ArcCurve arc;
    arc.range = read_range(file);
    arc.radius = lirel1(file);
    if (!is_plausible(arc.radius)) file.fail("a radius under a million");
    arc.centre = read_point(file);

    const StoreBlock frame = alltyp(store, FrameBlock::type);
    put_block(store, frame, FrameBlock{read_frame(file)});
    // The frame is kept as a distance from the arc, which is what `eccrbb` adds to the arc's
    // address to find it.
    arc.frame = static_cast<float>(frame - block);
    put_block(store, block, arc);
    return block;
}

StoreBlock lisegm(TextReader& file, SurfaceStore& store) {
    const StoreBlock block = alltyp(store, LineSegment::type);
    // Braces evaluate their items from left to right, so the range is read before the two points;
    // a call with parentheses would not promise that order.
    put_block(store, block, LineSegment{read_range(file), read_point(file), read_point(file)});
    return block;
}

StoredArc licr14(TextReader& file, SurfaceStore& store) {
    const StoreBlock block = liarc(file, store);
    return {block, prmcrb(store, block)};
}

}  // namespace fravel::surface
