/*
 * Shrinks a loop with decens, thins the cores that remain and grows them back; when growing yields
 * nothing, the loop is returned unrounded, only without repeats.
 */
#include "programs/flatfin/passes/rounding.hpp"

#include <optional>

#include "programs/flatfin/contour/decens.hpp"
#include "programs/flatfin/contour/reduction.hpp"

namespace fravel::flatfin {
namespace {

std::optional<PointList> grown_back(const Loops& shrunken, float radius) {
    constexpr double tolerance = 0.01;
    PointList list;
    bool has_points = false;
    for (auto core = shrunken.rbegin(); core != shrunken.rend(); ++core) {
        // Reversed, the core counts as a hole and moves outwards; inserting the entries backwards
        // restores its direction.
        const Polyline backwards = reversed(redpts(*core, tolerance));
        const Offset grown = decens({&backwards, 1}, radius);
        if (grown.failed()) return std::nullopt;

        const PointList entries = join_pieces(grown.loops);
        list.insert(list.end(), entries.rbegin(), entries.rend());
        list.push_back(pen_up);
        // Each core adds a pen_up even without points, so list.empty() could not tell.
        has_points |= !entries.empty();
    }
    if (!has_points) return std::nullopt;
    return list;
}

}  // namespace

PointList rounded_corners(const Polyline& loop, float radius) {
    if (radius >= 1) {
        if (auto rounded = grown_back(decens({&loop, 1}, radius).loops, radius)) return *rounded;
    }
    return without_repeats(join_pieces({&loop, 1}));
}

}  // namespace fravel::flatfin
