/*
 * Holds one curve, either an arc kept in the store or a simple curve held by value, and cuts it
 * into pieces for sampling. The constructor reads the curve; a caller then walks the indexes below
 * `piece_count`, asks `piece` for each and hands those that exist to `calpoc`. An arc's points
 * come from its store block, so `release` must wait until the last of them.
 */
#include "surface/curves/pass_curve.hpp"

#include <algorithm>
#include <utility>

#include "support/run/errfuns.hpp"
#include "surface/evaluation/srfeval.hpp"
#include "surface/store/srfblall.hpp"

namespace fravel::surface {

PassCurve::PassCurve(platform::TextReader& file, const EntityHeader& header, NurbsReading reading,
                     SurfaceStore& store, platform::TextWriter* messages)
    : store_(store) {
    if (header.type == EntityType::ArcCurve) {
        arc_ = licr14(file, store);
    } else if (std::optional<SimpleCurve> curve =
                   read_simple_curve(file, header, reading, messages)) {
        simple_ = *std::move(curve);
    } else {
        support::errfat("calpoc", "type de courbe % inconnu", {code_of(header.type)});
    }
}

void PassCurve::release() {
    if (arc_) libblc(store_, arc_->block);
}

bool PassCurve::is_polyline() const {
    return simple_.type == EntityType::BezierPatch || simple_.type == EntityType::Polyline3d;
}

bool PassCurve::is_chain() const {
    return is_polyline() || simple_.type == EntityType::NurbsEntity;
}

std::size_t PassCurve::piece_count() const {
    if (!is_chain()) return 1;
    // Raising an empty list to one point keeps the unsigned subtraction from wrapping: 0 points
    // give 0 pieces, 4 points give 3.
    if (is_polyline()) return std::max<std::size_t>(simple_.points.size(), 1) - 1;
    return simple_.nurbs.knots.size() - 2;
}

std::optional<Piece> PassCurve::piece(std::size_t index, EndSpans end_spans) const {
    std::optional<Range> range = arc_ ? arc_->range : prmsmp(simple_);
    if (simple_.type == EntityType::NurbsEntity) range = knot_span(index, end_spans);
    // Repeated knots give spans without length, which are dropped here.
    if (!range || range->span() == 0) return std::nullopt;
    return Piece{index, *range};
}

std::optional<Range> PassCurve::knot_span(std::size_t index, EndSpans end_spans) const {
    const Range used = simple_.nurbs.range;
    const Range span{simple_.nurbs.knots[index], simple_.nurbs.knots[index + 1]};
    if (span.start > used.end || span.end < used.start) return std::nullopt;
    if (end_spans == EndSpans::whole) return span;
    // With a used range of 0.5 to 2, the span 0 to 1 is cut to 0.5 to 1. A span that only touches
    // the range shrinks to no length, and `piece` drops it.
    return Range{std::max(span.start, used.start), std::min(span.end, used.end)};
}

Vec3d PassCurve::calpoc(const Piece& piece, double t) const {
    if (arc_) return evcrb(store_, arc_->block, t);
    // Only a polyline uses the index, and it needs a point after it; the other kinds depend on t
    // alone.
    if (is_polyline()) return lerp(simple_.points[piece.index], simple_.points[piece.index + 1], t);
    return crbxyz(simple_, t);
}

}  // namespace fravel::surface
