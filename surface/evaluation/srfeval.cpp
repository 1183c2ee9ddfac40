/*
 * Computes points of curves and surfaces by dispatching on the type of each entity. Surfaces
 * reduce to curves: a ruled surface blends one point from each of its two curves, and a surface of
 * revolution turns a point of its generatrix about an axis. Curves come either from blocks in the
 * store or from the surface's list of simple curves, and a composite curve passes the parameter on
 * to one of its members. Types without an evaluation end in a fatal error.
 */
#include "surface/evaluation/srfeval.hpp"

#include <algorithm>
#include <cmath>

#include "support/run/errfuns.hpp"
#include "surface/evaluation/bases.hpp"
#include "surface/store/srfblall.hpp"

namespace fravel::surface {
namespace {

using support::errfat;

/// The point of the surface's curve number `index`.
Vec3d curve_point(const StoreSurface& surface, int index, float reference, double t) {
    // A positive reference is an offset from the surface's own block to a curve in the store;
    // otherwise the curve is the simple one with this index.
    if (whole(reference) > 0) return evcrb(surface.store, surface.block + whole(reference), t);
    return crbxyz(surface.simple_curves[index], t);
}

}  // namespace

Vec3d crbxyz(const SimpleCurve& curve, double t) {
    if (is_bezier(curve.type)) return evbezr(curve.poles, t);
    switch (curve.type) {
        case EntityType::PowerPatch:
        case EntityType::PowerCurveRange: return evpuis(curve.poles, t);
        case EntityType::NurbsEntity: return evnurc(curve.nurbs, basbsc(curve.nurbs, t));
        default: errfat("srfeval crbxyz", "unknown type %", {code_of(curve.type)});
    }
}

Range prmsmp(const SimpleCurve& curve) {
    if (curve.type == EntityType::NurbsEntity) return curve.nurbs.range;
    return curve.type == EntityType::PowerCurveRange ? curve.range : Range{0, 1};
}

Vec3d evcrb(const SurfaceStore& store, StoreBlock curve, double t) {
    switch (const StoreType type = btbtyp(store, curve)) {
        case StoreType::ArcCurve: return evarc(store, curve, t);
        case StoreType::LineSegment: return evsegm(store, curve, t);
        case StoreType::CompositeCurve: return evccmp(store, curve, t);
        default: errfat("evcrb", "Unknown curve type : %", {code_of(type)});
    }
}

Vec3d evarc(const SurfaceStore& store, StoreBlock arc, double angle) {
    const auto circle = get_block<ArcCurve>(store, arc);
    const Vec3d point = circle.centre + circle.radius * Vec3d(std::cos(angle), std::sin(angle), 0);
    // The frame is an offset from the arc's block, and 0 means that the arc needs no
    // transformation.
    const int frame = whole(circle.frame);
    return frame != 0 ? trfrep(store, arc + frame, point) : point;
}

Vec3d evsegm(const SurfaceStore& store, StoreBlock segment, double fraction) {
    const auto line = get_block<LineSegment>(store, segment);
    return lerp(line.start, line.end, fraction);
}

Vec3d evccmp(const SurfaceStore& store, StoreBlock composite, double t) {
    constexpr double overshoot = 0.0002;
    const int count = whole(get_block<CompositeCurve>(store, composite).member_count);
    double start = 0;
    for (int index = 0; index < count; ++index) {
        const CompositeMember member = member_of(store, composite, index);
        // The first member whose end reaches t is taken, with a small margin so that rounding at
        // the very end is not fatal. With ends 0.5 and 1, t = 0.75 lies in the second member at
        // fraction 0.5, and t = 1.0001 still belongs to it.
        if (member.end + overshoot >= t) {
            // A member of no length gets fraction 0 instead of a division by zero.
            const double fraction = member.end > start ? (t - start) / (member.end - start) : 0;
            const StoreBlock curve = composite + whole(member.curve);
            // A segment takes the fraction itself; an arc takes an angle.
            const bool is_arc = btbtyp(store, curve) == StoreType::ArcCurve;
            return evcrb(store, curve, is_arc ? prmcrb(store, curve).at(fraction) : fraction);
        }
        start = member.end;
    }
    errfat("evccmp", "Component curve not found,u*100=%", {whole(static_cast<float>(t * 100))});
}

Vec3d trfrep(const SurfaceStore& store, StoreBlock frame, Vec3d point) {
    return trfpnt(get_block<FrameBlock>(store, frame).frame, point);
}

Vec3d evsurf(const StoreSurface& surface, double u, double v, RevolutionCache& cache) {
    switch (const EntityType type = surface.type()) {
        case EntityType::RuledSurface: return evregl(surface, u, v);
        case EntityType::RevolutionSurface: return evrevo(surface, u, v, cache);
        default: errfat("evsurf", "type % unknown", {code_of(type)});
    }
}

Vec3d evsrfc(const StoreSurface& surface, EntityType type, double u, double v,
             RevolutionCache& cache) {
    // The block's type is checked before anything is read from it as that type.
    chktpb(surface.store, surface.block, StoreType{code_of(type)});
    return evsurf(surface, u, v, cache);
}

Vec3d evregl(const StoreSurface& surface, double u, double v) {
    const auto ruled = get_block<RuledSurface>(surface.store, surface.block);
    // u is a fraction of each curve's own range, so the two curves may have different parameters.
    return lerp(curve_point(surface, 0, ruled.curves[0], ruled.ranges[0].at(u)),
                curve_point(surface, 1, ruled.curves[1], ruled.ranges[1].at(u)), v);
}

Vec3d evrevo(const StoreSurface& surface, double u, double v, RevolutionCache& cache) {
    const auto revolution = get_block<RevolutionSurface>(surface.store, surface.block);
    // The two halves of the cache are independent: along a line of constant u only the angle is
    // computed again. Neither key names the surface, so another surface needs a fresh cache.
    if (u != cache.u) {
        cache.generatrix_point =
            trfpnt(revolution.frames.to_axis, curve_point(surface, 0, revolution.generatrix, u));
        cache.u = u;
    }
    if (v != cache.v) {
        cache.turn = {std::cos(v), std::sin(v)};
        cache.v = v;
    }
    const Vec3d point = cache.generatrix_point;
    // A plane rotation: x goes along the turn and y along its left normal, while z stays. At a
    // quarter turn (2, 0, 5) becomes (0, 2, 5), before the way back from the axis frame.
    const Vec2d turned = point.x * cache.turn + point.y * turned_left(cache.turn);
    return trfpnt(revolution.frames.from_axis, {turned, point.z});
}

}  // namespace fravel::surface
