/*
 * Takes a flat point list apart at its separators into polylines and writes polylines back in that
 * form; a round trip keeps the points but loses empty pieces.
 */
#include "support/maths/point_lists.hpp"

#include <algorithm>
#include <cassert>

namespace fravel::support {

std::vector<Polyline> split_pieces(std::span<const Vec2> list) {
    std::vector<Polyline> pieces;
    for (auto first = list.begin(); first != list.end();) {
        const auto end =
            std::find_if(first, list.end(), [](Vec2 entry) { return is_separator(entry); });
        if (end != first) pieces.emplace_back(first, end);
        // The last polyline may lack a separator, so the step past it is taken only when one was
        // found.
        first = end == list.end() ? end : end + 1;
    }
    return pieces;
}

std::vector<Vec2> join_pieces(std::span<const Polyline> pieces) {
    std::vector<Vec2> list;
    for (const Polyline& piece : pieces) {
        list.insert(list.end(), piece.begin(), piece.end());
        list.push_back(pen_up);
    }
    return list;
}

Vec2 milseg(std::span<const Vec2> points) {
    constexpr double as_long = 0.01;
    assert(points.size() >= 2);
    std::size_t chosen = 0;
    double longest = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double size = axis_distance(points[i], points[i + 1]);
        longest = std::max(longest, size);
        // A new longest always qualifies, its difference being 0. Steps of 10 and then 9.995
        // choose the second.
        if (longest - size < as_long) chosen = i;
    }
    return segment_of(points, chosen).at(0.5);
}

}  // namespace fravel::support
