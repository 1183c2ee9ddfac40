/*
 * Carries points of a trimming curve onto a surface. The constructor notes once which mappings the
 * surface's shape calls for, `parameters` applies them to a drawn point, and `sample` expects the
 * mapped result, not the drawn point.
 */
#include "surface/curves/carrier.hpp"

namespace fravel::surface {

Carrier::Carrier(CurrentSurface& surface, const CurveSettings& settings)
    : surface_(surface), swaps_(settings.trim_swap), arc_mapping_(settings.arc_mapping) {
    const auto* patch = surface.shape_if<Patch>();
    const bool is_power_patch = patch != nullptr && patch->type == EntityType::PowerPatch;
    takes_nurbs_exchanged_ = !(is_power_patch && settings.power_carrier_reads_uv);

    if (const auto* nurbs = surface.shape_if<NurbsDescription>()) transform_ = nurbs->trim;
    if (const auto* lists = surface.shape_if<GeneratrixLists>()) lengths_ = lists->trim_lengths;
    if (const auto* stored = surface.shape_if<StoreSurface>()) arc_ = stored->generatrix_arc();
}

Vec2d Carrier::parameters(Vec2d drawn) const {
    Vec2d point = swaps_ ? Vec2d(drawn.y, drawn.x) : drawn;
    // Uses y after the swap and before the offset. With lengths 10 and 20 and y at 0.5 the length
    // is 15, so an x of 7.5 becomes 0.5.
    if (lengths_) point.x /= Range{lengths_->first, lengths_->second}.at(point.y);
    if (arc_ && arc_mapping_ == ArcMapping::fraction) point.x = arc_->at(point.x);
    if (arc_ && arc_mapping_ == ArcMapping::angle_from_start) point.x += arc_->start;
    // The offset comes before the factor: 2 with offset 1 and factor 3 gives 9, not 7.
    point += transform_.offset;
    return {point.x * transform_.factor.x, point.y * transform_.factor.y};
}

Carrier::Sample Carrier::sample(Vec2d parameters) const {
    const Vec3 point = surface_.calpo(parameters.x, parameters.y);
    if (surface_.shape_if<Patchwork>() == nullptr) return {point, Vec2(parameters)};
    return {point, Vec2(surface_.locpat(parameters.x, parameters.y).local)};
}

}  // namespace fravel::surface
