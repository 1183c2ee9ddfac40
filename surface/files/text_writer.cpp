// The writing half of the text form.
#include <span>

#include "support/run/errfuns.hpp"
#include "surface/files/srfcharg.hpp"
#include "surface/store/srfblall.hpp"

namespace fravel::surface {
namespace {

using platform::TextWriter;

int member_count(const SurfaceStore& store, StoreBlock composite) {
    return whole(get_block<CompositeCurve>(store, composite).member_count);
}

void write_surface_curve(TextWriter& file, const StoreSurface& surface, int index,
                         float reference) {
    // A positive reference is a distance from the surface's block. Zero or less means a simple
    // curve, found by `index` and not by the reference, which differs in form between the two
    // kinds of surface.
    if (whole(reference) > 0) return ecsrev(file, surface.store, surface.block + whole(reference));
    eccrbb(file, surface.simple_curves[index]);
}

}  // namespace

void ecsurf(TextWriter& file, const StoreSurface& surface) {
    const StoreType type = btbtyp(surface.store, surface.block);
    if (type != RevolutionSurface::type && type != RuledSurface::type) {
        support::errfat("ecsurf", "Unknown type: %, @%", {code_of(type), surface.block});
    }
    // The surface's words must come first: the loader compares the type line of a curve with what
    // they hold.
    ecrblc(file, surface.store, surface.block);
    if (type == RevolutionSurface::type) {
        const auto revolution = get_block<RevolutionSurface>(surface.store, surface.block);
        write_surface_curve(file, surface, 0, revolution.generatrix);
    } else {
        const auto ruled = get_block<RuledSurface>(surface.store, surface.block);
        for (const int index : {0, 1})
            write_surface_curve(file, surface, index, ruled.curves[index]);
    }
}

void ecsrev(TextWriter& file, const SurfaceStore& store, StoreBlock curve) {
    if (btbtyp(store, curve) != CompositeCurve::type) return eccrbb(file, store, curve);
    ecrblc(file, store, curve);
    // Members go out in the order of their entries, because the loader pairs them by position.
    // Each entry holds a distance from the composite, hence the sum.
    for (int index = 0; index < member_count(store, curve); ++index) {
        eccrbb(file, store, curve + whole(member_of(store, curve, index).curve));
    }
}

void eccrbb(TextWriter& file, const SurfaceStore& store, StoreBlock curve) {
    ecrblc(file, store, curve);
    if (typblc(store, curve) == ArcCurve::type) {
        // The frame is a block of its own with its own type line, and it must follow its arc
        // directly, where `chcrba` expects it.
        ecrblc(file, store, curve + whole(get_block<ArcCurve>(store, curve).frame));
    }
}

void eccrbb(TextWriter& file, const SimpleCurve& curve) {
    // The sign keeps simple curves apart from blocks: a simple curve of code 6 opens with -6,
    // while a block opens with its positive code.
    file.write_list(-code_of(curve.type));
    eccorb(file, curve);
}

void ecrblc(TextWriter& file, const SurfaceStore& store, StoreBlock block) {
    const StoreType type = btbtyp(store, block);
    // The type fixes the size of a block, except for a composite, which grows with its members.
    const std::int64_t size = type == CompositeCurve::type
                                  ? composite_size(member_count(store, block))
                                  : block_size(type);
    file.write_list(code_of(type));
    // The words go out as they are, references included. These mean nothing in another store, and
    // the loader sets them anew.
    file.write_list(store.data(block).first(size));
}

void eccorb(TextWriter& file, const SimpleCurve& curve) {
    switch (curve.type) {
        case EntityType::BezierPoles: return eccr1(file, curve);
        case EntityType::BezierPatch: return eccr2(file, curve);
        case EntityType::PowerPatch: return eccr4(file, curve);
        case EntityType::PowerCurveRange: return eccr5(file, curve);
        case EntityType::BezierCurve: return eccr6(file, curve);
        case EntityType::NurbsEntity: return eccr9(file, curve);
        default: support::errfat("eccorb", "Unknown curve type: %", {code_of(curve.type)});
    }
}

void eccr1(TextWriter& file, const SimpleCurve& curve) {
    eccr6(file, curve);
}

void eccr2(TextWriter& file, const SimpleCurve& curve) {
    // A polyline is counted by `points`, not by `poles`; z is left out, so this form suits only
    // curves in the (u,v) plane.
    file.write_list(curve.points.size());
    for (const Vec3 point : curve.points) file.write_list(point.x, point.y);
}

void eccr4(TextWriter& file, const SimpleCurve& curve) {
    eccr6(file, curve);
}

void eccr5(TextWriter& file, const SimpleCurve& curve) {
    // The count appears twice, here and again from `eccr6` after the range. `chcr5` relies on
    // both, so neither may be dropped alone.
    file.write_list(curve.poles.size());
    file.write_list(curve.range.start, curve.range.end);
    eccr6(file, curve);
}

void eccr6(TextWriter& file, const SimpleCurve& curve) {
    file.write_list(curve.poles.size());
    for (const Vec3d pole : curve.poles) file.write_list(pole.x, pole.y, pole.z);
}

void eccr9(TextWriter& file, const SimpleCurve& curve) {
    const NurbsCurve& nurbs = curve.nurbs;
    file.write_list(nurbs.poles.size());
    // The weight is written for a curve that is not rational too, so every pole line has four
    // numbers.
    for (const auto [point, weight] : nurbs.poles)
        file.write_list(point.x, point.y, point.z, weight);
    file.write_list(nurbs.degree);
    file.write_list(nurbs.rational ? 1 : 0);
    file.write_list(nurbs.range.start, nurbs.range.end);
    // No knot count is written, so the list must hold as many as `chcr9` works out, poles + degree
    // + 1. A curve with 4 poles of degree 3 takes 16 lines: the count, 4 poles, the degree, the
    // flag, the range and 8 knots.
    for (const float knot : nurbs.knots) file.write_list(knot);
}

}  // namespace fravel::surface
