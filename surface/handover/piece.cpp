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
        if (is_separator(entry)) continue;
        widen(domain.u, entry.x);
        widen(domain.v, entry.y);
    }
    return domain;
}

}  // namespace fravel::surface
