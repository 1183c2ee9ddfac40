/*
 * Groups the piece ends into junctions once, at construction, by linking ends that touch in a
 * union-find over a list sorted by x. Ends that touch share a junction, so a query scans one
 * member list instead of all ends. Withdrawing a piece shortens these lists but keeps the junction
 * numbers. Points are read through the span at query time, so the pieces must outlive the object.
 */
#include "programs/edgechain/chains/junctions.hpp"

#include <algorithm>
#include <numeric>

#include "programs/edgechain/nearness.hpp"

namespace fravel::edgechain {
namespace {

constexpr double reach = 0.01;

/// Follows the links to the end that stands for a junction, and shortens them on the way.
End leader_of(End end, std::vector<End>& links) {
    for (; links[end] != end; end = links[end]) links[end] = links[links[end]];
    return end;
}

/// For each end, the one that stands for its junction.
std::vector<End> junction_leaders(std::span<const Polyline> pieces) {
    std::vector<End> links(2 * pieces.size());
    std::iota(links.begin(), links.end(), End{0});
    std::vector<End> from_left = links;
    std::ranges::sort(from_left, {}, [pieces](End end) { return point_at(pieces, end).x; });

    for (auto end = from_left.begin(); end != from_left.end(); ++end) {
        const Vec2d point = point_at(pieces, *end);
        for (auto next = end + 1; next != from_left.end(); ++next) {
            const Vec2d other = point_at(pieces, *next);
            // The x gap is part of the block distance and the list ascends in x, so no later end
            // can touch either: from x = 2, an end at 2.02 stops the scan.
            if (other.x - point.x >= reach) break;
            if (block_distance(point, other) >= reach) continue;
            const End leader = leader_of(*end, links);
            // If both ends already have the same leader, this links the leader to itself and
            // changes nothing.
            links[leader_of(*next, links)] = leader;
        }
    }
    for (End end = 0; end < links.size(); ++end) links[end] = leader_of(end, links);
    return links;
}

}  // namespace

Junctions::Junctions(std::span<const Polyline> pieces)
    : pieces_(pieces), junction_of_(junction_leaders(pieces)), members_(junction_of_.size()) {
    // Counting down puts the latest end first in each list, on which the tie rule of `touching`
    // rests.
    for (End end = junction_of_.size(); end-- > 0;) members_[junction_of_[end]].push_back(end);
}

std::optional<End> Junctions::touching(End end) const {
    std::optional<End> nearest;
    double least = reach;
    for (const End other : members_[junction_of_[end]]) {
        const double gap = block_distance(point_at(pieces_, end), point_at(pieces_, other));
        // Only a strictly smaller gap replaces the one found, so on a tie the later end stays.
        if (other == end || gap >= least) continue;
        if (gap == 0) return other;
        nearest = other;
        least = gap;
    }
    return nearest;
}

std::optional<End> Junctions::sole_partner(End end) const {
    const std::vector<End>& members = members_[junction_of_[end]];
    if (members.size() != 2) return std::nullopt;
    return members.front() == end ? members.back() : members.front();
}

void Junctions::withdraw(std::size_t piece) {
    for (const End end : {start_of(piece), opposite(start_of(piece))}) {
        std::erase(members_[junction_of_[end]], end);
    }
}

}  // namespace fravel::edgechain
