/*
 * Thins a list of points or turns it round, into a new list.
 */
#include "programs/flatfin/contour/point_list.hpp"

namespace fravel::flatfin {

std::vector<Vec2> without_repeats(std::span<const Vec2> list) {
    constexpr double same_point = 0.0001;
    std::vector<Vec2> kept;
    kept.reserve(list.size());
    for (const Vec2 entry : list) {
        // Comparing with the last kept entry, not the previous one, preserves a slow drift.
        if (kept.empty() || !agree(entry, kept.back(), same_point)) kept.push_back(entry);
    }
    return kept;
}

std::vector<Vec2> reversed(std::span<const Vec2> list) {
    return {list.rbegin(), list.rend()};
}

}  // namespace fravel::flatfin
