#include "programs/flatfin/contour/point_list.hpp"

#include <algorithm>

namespace fravel::flatfin {

std::vector<Polyline> split_pieces(std::span<const Vec2> list) {
    std::vector<Polyline> pieces;
    for (auto first = list.begin(); first != list.end();) {
        const auto end =
            std::find_if(first, list.end(), [](Vec2 entry) { return is_separator(entry); });
        if (end != first) pieces.emplace_back(first, end);
        first = end == list.end() ? end : end + 1;
    }
    return pieces;
}

PointList join_pieces(std::span<const Polyline> pieces) {
    PointList list;
    for (const Polyline& piece : pieces) {
        list.insert(list.end(), piece.begin(), piece.end());
        list.push_back(pen_up);
    }
    return list;
}

std::vector<Vec2> without_repeats(std::span<const Vec2> list) {
    constexpr double same_point = 0.0001;
    std::vector<Vec2> kept;
    kept.reserve(list.size());
    for (const Vec2 entry : list) {
        if (kept.empty() || !agree(entry, kept.back(), same_point)) kept.push_back(entry);
    }
    return kept;
}

std::vector<Vec2> reversed(std::span<const Vec2> list) {
    return {list.rbegin(), list.rend()};
}

}  // namespace fravel::flatfin
