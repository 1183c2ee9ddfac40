/*
 * Checks that readers run on a piece before they hand it on: its numbers are finite, and the
 * stretch of surface it draws on, limits included, lies on that surface up to a tolerance.
 */
#include "surface/handover/piece.hpp"

#include <algorithm>
#include <cmath>

namespace fravel::surface {

bool is_sound(const SurfacePiece& piece) {
    const auto& [value, offset, reference, number, scale] = piece.attributes;
    const auto& [u, v] = piece.box;
    return std::isfinite(value) && is_plausible(offset) && is_finite(reference) &&
           std::isfinite(scale) && is_finite(Vec2(u.start, v.start)) &&
           is_finite(Vec2(u.end, v.end)) &&
           std::ranges::all_of(piece.trim, [](Vec2 entry) { return is_finite(entry); });
}

ParameterBox domain_of(const SurfacePiece& piece) {
    ParameterBox domain{piece.box.u.ascending(), piece.box.v.ascending()};
    const auto widen = [](Range& range, float t) {
        range = {std::min(range.start, t), std::max(range.end, t)};
    };
    for (const Vec2 entry : piece.trim) {
        // The marker of a separator is no parameter and would distort the domain.
        if (is_separator(entry)) continue;
        widen(domain.u, entry.x);
        widen(domain.v, entry.y);
    }
    return domain;
}

bool lies_on(const ParameterBox& domain, const ParameterBox& surface) {
    const auto within = [](Range run, Range whole) {
        constexpr double least_stray = 0.001;
        constexpr double stray_of_span = 0.01;
        // A span of 1 allows a stray of 0.01, so -0.01 to 1.01 passes; a span of 0.05 would allow
        // 0.0005, so the floor of 0.001 applies.
        const double stray = std::max(least_stray, stray_of_span * whole.span());
        return run.start >= static_cast<float>(whole.start - stray) &&
               run.end <= static_cast<float>(whole.end + stray);
    };
    return within(domain.u, surface.u) && within(domain.v, surface.v);
}

}  // namespace fravel::surface
