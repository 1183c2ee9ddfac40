// The loading half of the text form. References are never taken from the text: each is made anew
// from the address that its part gets.
#include <array>
#include <span>
#include <utility>

#include "support/run/errfuns.hpp"
#include "surface/files/simple_curves.hpp"
#include "surface/files/srfcharg.hpp"
#include "surface/store/srfblall.hpp"

namespace fravel::surface {
namespace {

using platform::TextReader;
using support::errfat;

int read_integer(TextReader& file, std::string_view expected) {
    int value = 0;
    file.read(expected, value);
    return value;
}

int read_count(TextReader& file) {
    return read_integer(file, "a count");
}

StoreBlock load_arc_or_segment(TextReader& file, SurfaceStore& store, StoreType type) {
    if (type != ArcCurve::type && type != LineSegment::type) file.fail("an arc or a segment");
    const StoreBlock block = alltyp(store, type);
    chcrba(file, store, block, type);
    return block;
}

/// Loads the surface's curve number `index`, whose type line has been read. Returns its block, or
/// its simple type negated.
int load_surface_curve(TextReader& file, StoreSurface& surface, int index, int type) {
    // A positive type stands for a block of the store and a negative one for a simple curve, as
    // `ecrblc` and `eccrbb` write them.
    if (type == code_of(CompositeCurve::type)) return chccmp(file, surface.store);
    if (type > 0) return load_arc_or_segment(file, surface.store, StoreType{type});
    // In this text form `BezierPatch` is the type of a (u,v) polyline, which `lisrfa` does not
    // accept for a surface either.
    if (type == -code_of(EntityType::BezierPatch)) file.fail("an exact curve, not a polyline");
    surface.simple_curves[index] = chcorb(file, EntityType{-type});
    return type;
}

void require_curve_type(int read, int stored) {
    if (read != stored) errfat("chsrev", "Curve type - expected % read %", {read, stored});
}

StoreSurface load_surface_block(TextReader& file, StoreType type) {
    StoreSurface surface;
    surface.block = alltyp(surface.store, type);
    // The words bring along the references of the program that wrote them; the callers replace
    // those that point to blocks.
    libloc(file, surface.store, surface.block, type);
    return surface;
}

StoreSurface load_ruled(TextReader& file) {
    StoreSurface surface = load_surface_block(file, RuledSurface::type);
    auto ruled = get_block<RuledSurface>(surface.store, surface.block);
    for (const int index : {0, 1}) {
        const int type = read_integer(file, "the type of a curve");
        const int reference = whole(ruled.curves[index]);
        // For a simple curve the word is the negated type, so it must equal the type line: -6 goes
        // with -6. For a block the word is a distance in the writer's store, which cannot be
        // compared with a type; two positive numbers therefore pass without a comparison.
        if (type <= 0 || reference <= 0) require_curve_type(type, reference);
        const int curve = load_surface_curve(file, surface, index, type);
        // Only a block needs a new distance. The word of a simple curve already holds its negated
        // type, checked above.
        if (curve > 0) ruled.curves[index] = static_cast<float>(curve - surface.block);
    }
    put_block(surface.store, surface.block, ruled);
    return surface;
}

}  // namespace

LoadedSurface chsurf(TextReader& file, EntityType type) {
    if (type != EntityType::RevolutionSurface && type != EntityType::RuledSurface) {
        errfat("chsurf", "Unknown surface type: %", {code_of(type)});
    }
    LoadedSurface loaded{type == EntityType::RuledSurface ? load_ruled(file) : chsrev(file)};
    // This line comes from `TrimPointFile::ecrest`, so it can be read only after the last curve.
    file.read("the first and the last trim record", loaded.trim.first, loaded.trim.last);
    return loaded;
}

StoreSurface chsrev(TextReader& file) {
    StoreSurface surface = load_surface_block(file, RevolutionSurface::type);
    auto revolution = get_block<RevolutionSurface>(surface.store, surface.block);
    const int type = read_integer(file, "the type of a curve");
    // A surface of revolution has a word for the type of its curve, so here the comparison holds
    // for blocks and simple curves alike.
    require_curve_type(type, whole(revolution.generatrix_type));
    revolution.generatrix =
        static_cast<float>(load_surface_curve(file, surface, 0, type) - surface.block);
    // The new reference was set in a copy of the block and reaches the store only with this call.
    put_block(surface.store, surface.block, revolution);
    return surface;
}

StoreBlock chccmp(TextReader& file, SurfaceStore& store) {
    // The block must be allocated before its words can be read, and its size depends on the count
    // inside them; `lincmp` looks ahead for it.
    const int count = lincmp(file);
    const std::optional<StoreBlock> composite = allocate_composite(store, count);
    if (count < 1 || !composite) file.fail("a composite curve that the store can hold");
    libloc(file, store, *composite, CompositeCurve::type);
    for (int index = 0; index < count; ++index) {
        // This reading only steps past the type line. The type comes from the composite's own
        // words, and `libloc` then compares it with the member's words.
        read_integer(file, "the type of a member");
        const StoreType type{whole(member_of(store, *composite, index).type)};
        append_member(store, *composite, index, load_arc_or_segment(file, store, type));
    }
    return *composite;
}

void chcrba(TextReader& file, SurfaceStore& store, StoreBlock block, StoreType type) {
    libloc(file, store, block, type);
    if (type != ArcCurve::type) return;

    const StoreBlock frame = alltyp(store, FrameBlock::type);
    auto arc = get_block<ArcCurve>(store, block);
    // This must follow `libloc`, which has just filled the block with the writer's reference to
    // the frame.
    arc.frame = static_cast<float>(frame - block);
    put_block(store, block, arc);

    constexpr int expected = code_of(FrameBlock::type);
    if (const int read = read_integer(file, "the type of a frame"); read != expected) {
        errfat("chcrba", "Reading arc - expected % got %", {expected, read});
    }
    libloc(file, store, frame, FrameBlock::type);
}

void libloc(TextReader& file, SurfaceStore& store, StoreBlock block, StoreType type) {
    // A composite has no fixed size, so its line is read once for the count and again below for
    // all its words.
    const std::int64_t size =
        type == CompositeCurve::type ? composite_size(lincmp(file)) : block_size(type);
    const std::span<float> words = store.data(block);
    // The count comes from the text, so the size is checked before `first` cuts the span; a size
    // beyond the span would be undefined behaviour.
    if (size < 1 || size > std::ssize(words)) file.fail("words that fit their block");
    file.read("the words of a block", words.first(size));
    // The type is one of the words, so it can be checked only once they are in the block.
    if (const StoreType read = typblc(store, block); read != type) {
        errfat("libloc", "Expected type %, read %", {code_of(type), code_of(read)});
    }
}

int lincmp(TextReader& file) {
    // A list of values may run over several lines, so the number of the starting line is kept and
    // the file goes back until it is reached again.
    const std::int64_t line_before = file.line_number();
    // This is the size of a composite without members; the member count is the last of these
    // words.
    std::array<float, composite_size(0)> words{};
    file.read("the words of a composite curve", std::span(words));
    while (file.line_number() > line_before) file.backspace();
    return whole(words.back());
}

SimpleCurve chcorb(TextReader& file, EntityType type) {
    switch (type) {
        case EntityType::BezierPoles: return chcr1(file);
        case EntityType::BezierPatch: return chcr2(file);
        case EntityType::PowerPatch: return chcr4(file);
        case EntityType::PowerCurveRange: return chcr5(file);
        case EntityType::BezierCurve: return chcr6(file);
        case EntityType::NurbsEntity: return chcr9(file);
        default: errfat("chcorb", "Unknown curve type: %", {code_of(type)});
    }
}

SimpleCurve chcr1(TextReader& file) {
    return lipolc(file, EntityType::BezierPoles, read_count(file));
}

SimpleCurve chcr2(TextReader& file) {
    const int count = read_count(file);
    // This must come before the allocation, since a negative count would turn into a huge size.
    require_lines(file, count, "a point count");
    SimpleCurve curve{EntityType::BezierPatch, Polyline3(count)};
    // The text holds only u and v; z keeps the value it got when the list was made.
    for (Vec3& point : curve.points) file.read("a point u v", point.x, point.y);
    return curve;
}

SimpleCurve chcr4(TextReader& file) {
    return lipolc(file, EntityType::PowerPatch, read_count(file));
}

SimpleCurve chcr5(TextReader& file) {
    // `eccr5` writes the count before the range and again before the poles. The first is skipped
    // and the second is used.
    read_count(file);
    Range range;
    file.read("the parameter range", range.start, range.end);
    SimpleCurve curve = lipolc(file, EntityType::PowerCurveRange, read_count(file));
    // `lipolc` returns a new curve without this range, so it is added afterwards.
    curve.range = range;
    return curve;
}

SimpleCurve chcr6(TextReader& file) {
    return lipolc(file, EntityType::BezierCurve, read_count(file));
}

SimpleCurve chcr9(TextReader& file) {
    const int count = read_count(file);
    NurbsCurve nurbs = read_nurbs_up_to_knots(file, count);
    // The text gives no knot count; it follows from the poles and the degree: 4 poles of degree 3
    // need 4 + 3 + 1 = 8 knots.
    nurbs.knots.resize(count + nurbs.degree + 1);
    for (float& knot : nurbs.knots) file.read("a knot", knot);
    // The knots are kept as read, with no clamping of the ends, so they must already fit the
    // degree and the poles.
    if (!knots_fit(nurbs.knots, nurbs.degree, count)) file.fail("ascending knots");
    return {.type = EntityType::NurbsEntity, .nurbs = std::move(nurbs)};
}

}  // namespace fravel::surface
