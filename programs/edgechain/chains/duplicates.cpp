/*
 * Drops the pieces that a later one repeats and flattens the rest to x and y. Every piece is
 * reduced to landmarks in both directions; its forward ones are then compared with both sets of
 * the later pieces. Heights count in this, so pieces that lie one above the other are both kept
 * unless z agrees too.
 */
#include "programs/edgechain/chains/duplicates.hpp"

#include <algorithm>

#include "programs/edgechain/nearness.hpp"

namespace fravel::edgechain {
namespace {

/// What is compared of a piece, run through in one direction.
struct Landmarks {
    std::size_t count = 0;
    Vec3 first;
    Vec3 middle;
    Vec3 last;
};

template <class Iterator>
Landmarks landmarks(Iterator first, std::size_t count) {
    // The piece needs at least one point. The middle index is rounded down: of 4 points, it is
    // point 1 forwards but point 2 backwards, so the backward landmarks are not merely the forward
    // ones with their ends swapped.
    const auto steps = static_cast<std::ptrdiff_t>(count) - 1;
    return {count, *first, first[steps / 2], first[steps]};
}

bool match(const Landmarks& a, const Landmarks& b) {
    constexpr double at_ends = 0.2;
    constexpr double at_middle = 0.04;
    return agree_within(at_middle, a.middle, b.middle) && a.count == b.count &&
           agree_within(at_ends, a.first, b.first) && agree_within(at_ends, a.last, b.last);
}

Polyline plan_view(const Polyline3& piece) {
    Polyline view(piece.size());
    std::ranges::transform(piece, view.begin(), &Vec3::xy);
    return view;
}

}  // namespace

std::vector<Polyline> distinct_plan_views(std::span<const Polyline3> pieces) {
    std::vector<Landmarks> both_ways;
    for (const Polyline3& piece : pieces) {
        both_ways.push_back(landmarks(piece.begin(), piece.size()));
        both_ways.push_back(landmarks(piece.rbegin(), piece.size()));
    }

    std::vector<Polyline> views;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Landmarks own = both_ways[2 * i];
        // Entries 2i and 2i + 1 belong to piece i, so the search starts with piece i + 1, and the
        // last piece is kept.
        const bool is_repeated =
            std::ranges::any_of(std::span(both_ways).subspan(2 * (i + 1)),
                                [&own](const Landmarks& later) { return match(own, later); });
        if (!is_repeated) views.push_back(plan_view(pieces[i]));
    }
    return views;
}

}  // namespace fravel::edgechain
