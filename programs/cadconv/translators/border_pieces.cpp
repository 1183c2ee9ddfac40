#include "programs/cadconv/translators/border_pieces.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "foundation/space/box.hpp"

namespace fravel::cadconv {
namespace {

constexpr double tolerance = 0.0001;

/// The two ends of a curve on the border.
using Piece = std::array<Vec2, 2>;

bool same(double a, double b) {
    return std::abs(a - b) < tolerance;
}

bool is_at_an_end(Interval part, Interval whole) {
    return same(part.min, part.max) && (same(part.min, whole.min) || same(part.min, whole.max));
}

bool is_on_border(const Polyline& curve, const Box2& border) {
    const Box2 box = box_of(curve);
    return is_at_an_end(box.x, border.x) || is_at_an_end(box.y, border.y);
}

/// 0 for u, 1 for v.
std::size_t axis_along(const Piece& piece) {
    return same(piece[0].x, piece[1].x) ? 1 : 0;
}

/// Lengthens `longer` by `piece` when they lie on one line and have an end in common.
bool absorb(const Piece& piece, Piece& longer) {
    const std::size_t along = axis_along(piece);
    const std::size_t across = 1 - along;
    if (axis_along(longer) != along || !same(piece[0][across], longer[0][across])) return false;

    for (const std::size_t end : {0, 1}) {
        for (Vec2& meeting : longer) {
            if (!same(piece[end][along], meeting[along])) continue;
            meeting = piece[1 - end];
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<Polyline> join_border_pieces(const std::vector<Polyline>& curves) {
    Box2 border;
    for (const Polyline& curve : curves) border.include(box_of(curve));

    std::vector<Polyline> result;
    std::vector<Piece> pieces;
    for (const Polyline& curve : curves) {
        if (is_on_border(curve, border)) {
            pieces.push_back({curve.front(), curve.back()});
        } else {
            result.push_back(curve);
        }
    }

    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece piece = pieces[i];
        std::size_t later = i + 1;
        while (later < pieces.size() && !absorb(piece, pieces[later])) ++later;
        if (later == pieces.size()) result.push_back({piece[0], piece[1]});
    }
    return result;
}

}  // namespace fravel::cadconv
