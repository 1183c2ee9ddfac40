#include "programs/flatfin/contour/linking.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "programs/flatfin/contour/cleaning.hpp"
#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {
namespace {

using Chain = std::span<const Vec2>;

constexpr double link_tolerance = 0.015;

std::vector<Chain> cut_into_chains(std::span<const Vec2> points, Clearance& clearance, float offset,
                                   double tolerance) {
    std::vector<Chain> chains;
    std::size_t first = 0;
    for (std::size_t end = 1; end <= points.size(); ++end) {
        if (end < points.size() &&
            clearance.passage(segment_of(points, end - 1), offset, tolerance) != Passage::blocked) {
            continue;
        }
        // Where the contour is thinner than the offset, points keep their distance beyond it too.
        if (clearance.is_on_the_left(points[first])) {
            chains.push_back(points.subspan(first, end - first));
        }
        first = end;
    }
    return chains;
}

BoxTree tree_of_starts(std::span<const Chain> chains) {
    std::vector<Box2> starts;
    starts.reserve(chains.size());
    for (const Chain chain : chains) starts.push_back(box_around(chain.front()));
    return BoxTree(starts);
}

/// A chain and the cost of going on with it. The cheapest wins, and among equals the first.
struct Link {
    float cost = std::numeric_limits<float>::max();
    std::size_t chain = none;

    static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    friend auto operator<=>(const Link&, const Link&) = default;
};

class Linker {
public:
    Linker(std::vector<Chain> chains, Clearance& clearance, float offset)
        : chains_(std::move(chains)),
          starts_(tree_of_starts(chains_)),
          used_(chains_.size()),
          unused_count_(chains_.size()),
          clearance_(clearance),
          offset_(offset) {}

    std::optional<Loops> link() {
        constexpr std::size_t most_points_lost = 5;
        Loops loops;
        for (std::size_t first = 0; first < chains_.size(); ++first) {
            if (used_[first] || chains_[first].size() < 2) continue;
            Polyline loop = follow_from(first);
            if (loop.size() > 2 && clearance_.passage({loop.back(), loop.front()}, offset_,
                                                      link_tolerance) != Passage::blocked) {
                loop.push_back(loop.front());
                loops.push_back(std::move(loop));
            } else if (loop.size() > most_points_lost && !is_tiny(loop)) {
                return std::nullopt;
            }
        }
        return loops;
    }

private:
    Polyline follow_from(std::size_t first) {
        constexpr double same_point = 0.0001;
        Polyline loop;
        for (current_ = first; current_ != Link::none; current_ = best_link(loop.back()).chain) {
            used_[current_] = true;
            --unused_count_;
            const Chain chain = chains_[current_];
            if (chain.size() == 1 && agree(chain.front(), loop.front(), same_point)) continue;
            loop.insert(loop.end(), chain.begin(), chain.end());
        }
        return loop;
    }

    [[nodiscard]] bool is_candidate(std::size_t chain) const {
        return !used_[chain] && chain + 1 != current_;
    }

    Link best_link(Vec2 end) {
        return unused_count_ == 0 ? Link{} : nearest_link(end, link_along_a_segment(end));
    }

    Passage passage_to(Vec2 end, std::size_t chain) {
        const Vec2 start = chains_[chain].front();
        const double tolerance = dist2(end, start) < offset_ ? 2 * link_tolerance : link_tolerance;
        return clearance_.passage({end, start}, offset_, tolerance);
    }

    /// A chain that starts beside the same segment of the contour costs nothing, however far off.
    Link link_along_a_segment(Vec2 end) {
        const float reach = offset_ + 0.1F;
        Link best;
        for (const Segment2 segment : clearance_.segments_beside(end, reach)) {
            starts_.for_each_in(widened(box_around(segment), reach), [&](std::size_t chain) {
                if (chain < best.chain && is_candidate(chain) &&
                    lies_beside(chains_[chain].front(), segment, reach) &&
                    passage_to(end, chain) != Passage::blocked) {
                    best = {0, chain};
                }
            });
        }
        return best;
    }

    /// Improves on `best`, searching in widening rings: no link costs less than its length.
    Link nearest_link(Vec2 end, Link best) {
        constexpr float grazing_penalty = 100;
        constexpr float beyond_any_part = 4 * absurd_coordinate;
        float inner = -1;
        float outer = std::min(best.cost, 4 * offset_);
        while (inner < std::min(best.cost, beyond_any_part)) {
            starts_.for_each_in(widened(box_around(end), outer), [&](std::size_t chain) {
                if (!is_candidate(chain)) return;
                Link link{dist2(end, chains_[chain].front()), chain};
                if (link.cost <= inner || link.cost > outer || best < link) return;
                const Passage passage = passage_to(end, chain);
                if (passage == Passage::grazing) link.cost += grazing_penalty;
                if (passage != Passage::blocked) best = std::min(best, link);
            });
            inner = std::exchange(outer, std::min(best.cost, 8 * outer));
        }
        return best;
    }

    std::vector<Chain> chains_;
    BoxTree starts_;
    std::vector<bool> used_;
    std::size_t unused_count_;
    std::size_t current_ = Link::none;
    Clearance& clearance_;
    float offset_;
};

}  // namespace

std::optional<Loops> link_into_loops(std::span<const Vec2> points, Clearance& clearance,
                                     float offset, double chain_tolerance) {
    return Linker(cut_into_chains(points, clearance, offset, chain_tolerance), clearance, offset)
        .link();
}

}  // namespace fravel::flatfin
