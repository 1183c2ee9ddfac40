#include <algorithm>
#include <utility>

#include "support/maths/offset.hpp"
#include "support/maths/point_lists.hpp"
#include "support/maths/primitives.hpp"

namespace fravel::support {
namespace {

constexpr std::size_t most_points = 19999;
constexpr std::size_t most_loops = 499;
constexpr double same_point = 0.001;

/// The contours that a separator ends, without repeated points; the last may be too long, and is
/// then cut off where the table is full.
std::vector<Polyline> contours_of(std::span<const Vec2> list) {
    std::vector<Polyline> contours;
    Polyline contour;
    for (const Vec2 entry : list) {
        const bool ended = is_separator(entry);
        if (!ended && (contour.empty() || entry != contour.back())) contour.push_back(entry);
        const bool too_long = contour.size() > most_points;
        if (too_long || (ended && !contour.empty())) contours.push_back(std::exchange(contour, {}));
        if (too_long) break;
    }
    return contours;
}

OffsetError fault_of(const Polyline& contour) {
    constexpr double widest_gap = 0.2;
    if (contour.size() > most_points) return OffsetError::table_full;
    const bool closes =
        distance(contour.front(), contour.back()) < widest_gap &&
        std::ranges::all_of(contour, [](Vec2 point) { return is_plausible(point); });
    return closes ? OffsetError::none : OffsetError::open_contour;
}

/// Drops repeated points, and the ear that is left where a loop crosses its own first segment just
/// before it closes.
Polyline tidied(const Polyline& loop) {
    Polyline kept{loop.front()};
    for (const Vec2 point : loop) {
        if (!agree(point, kept.back(), same_point)) kept.push_back(point);
    }
    if (kept.size() == 1) kept.emplace_back();
    kept.back() = kept.front();

    if (kept.size() < 5) return kept;
    const auto crossing = intsgt(segment_of(kept, 0), segment_of(kept, kept.size() - 3));
    if (crossing && !agree(*crossing, kept.front(), same_point)) {
        kept.pop_back();
        kept.front() = kept.back() = *crossing;
    }
    return kept;
}

/// The offsets of the contours, each on its own. A contour whose offset fails leaves its error and
/// no loop.
OffsetLoops separate_offsets(double distance, std::span<const Polyline> contours) {
    OffsetLoops all;
    std::size_t points = 0;
    for (Polyline contour : contours) {
        if (const OffsetError fault = fault_of(contour); fault != OffsetError::none) {
            return {{}, fault};
        }
        if (contour.back() != contour.front()) contour.push_back(contour.front());

        const Orientation orientation = senspl(contour);
        const OffsetLoops offset = decctr(orientation, distance, contour);
        if (offset.error != OffsetError::none) {
            all.error = offset.error;
        } else if (offset.loops.empty() && orientation == Orientation::counter_clockwise) {
            return {{}, all.error};
        }
        for (const Polyline& loop : offset.loops) {
            points += all.loops.emplace_back(tidied(loop)).size();
        }
        if (points > most_points || all.loops.size() > most_loops) {
            return {{}, OffsetError::table_full};
        }
    }
    return all;
}

}  // namespace

PocketOffset decpol(double distance, std::span<const Vec2> contours) {
    // Offsets that run along each other have no crossings to join at; a little wider, they cross.
    constexpr double retry_margin = 0.05;
    const std::vector<Polyline> outlines = contours_of(contours);
    for (const double tried : {distance, distance + retry_margin}) {
        const OffsetLoops separate = separate_offsets(tried, outlines);
        const OffsetLoops joined = asmctr(separate.loops);
        if (joined.error == OffsetError::not_joined) continue;
        if (joined.error != OffsetError::none) return {{}, joined.error};
        return {joined.loops.size() == 1 ? joined.loops.front() : join_pieces(joined.loops),
                separate.error};
    }
    return {{}, OffsetError::not_joined};
}

}  // namespace fravel::support
