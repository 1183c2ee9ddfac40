// Two ends that are each other's nearest are paired sooner or later, whatever happens to the
// others. So the pairs can be found in any order and sorted afterwards: walk from an end to its
// nearest, and from that to its nearest, until the walk turns back. The rest of the walk stays
// valid when its last two ends are taken off, so each end joins it only once.
#include "programs/edgechain/chains/pairing.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

namespace fravel::edgechain {
namespace {

struct Pair {
    double gap_squared = 0;
    std::size_t earlier = 0;
    std::size_t later = 0;

    /// Pairs are taken in the order of this.
    [[nodiscard]] auto rank() const { return std::tuple(gap_squared, earlier, later); }
};

Pair pair_of(std::span<const OpenEnd> ends, std::size_t a, std::size_t b) {
    return {distance_squared(ends[a].point, ends[b].point), std::min(a, b), std::max(a, b)};
}

/// The candidates ascend, so that the first of equally near ones makes the pair of least rank.
std::optional<std::size_t> nearest_to(OpenEnd end, std::span<const OpenEnd> ends,
                                      std::span<const std::size_t> candidates) {
    std::optional<std::size_t> nearest;
    double least = std::numeric_limits<double>::infinity();
    for (const std::size_t candidate : candidates) {
        const double gap_squared = distance_squared(end.point, ends[candidate].point);
        if (gap_squared >= least || ends[candidate].group == end.group) continue;
        nearest = candidate;
        least = gap_squared;
    }
    return nearest;
}

std::optional<std::vector<Pair>> mutual_pairs(std::span<const OpenEnd> ends) {
    std::vector<std::size_t> unpaired(ends.size());
    std::iota(unpaired.begin(), unpaired.end(), std::size_t{0});
    std::vector<std::size_t> walk;
    std::vector<Pair> pairs;
    while (!unpaired.empty()) {
        if (walk.empty()) walk.push_back(unpaired.front());
        const std::size_t here = walk.back();
        const std::optional<std::size_t> next = nearest_to(ends[here], ends, unpaired);
        if (!next) return std::nullopt;

        const bool turns_back = walk.size() >= 2 && *next == walk[walk.size() - 2];
        if (turns_back) {
            pairs.push_back(pair_of(ends, here, *next));
            walk.resize(walk.size() - 2);
            for (const std::size_t end : {here, *next}) {
                unpaired.erase(std::ranges::lower_bound(unpaired, end));
            }
        } else {
            walk.push_back(*next);
        }
    }
    return pairs;
}

}  // namespace

std::optional<std::vector<Segment2>> pair_nearest_first(std::span<const OpenEnd> ends) {
    std::optional<std::vector<Pair>> pairs = mutual_pairs(ends);
    if (!pairs) return std::nullopt;
    std::ranges::sort(*pairs, {}, &Pair::rank);

    std::vector<Segment2> segments;
    for (const Pair& pair : *pairs) {
        segments.push_back({ends[pair.earlier].point, ends[pair.later].point});
    }
    return segments;
}

}  // namespace fravel::edgechain
