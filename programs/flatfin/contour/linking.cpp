#include "programs/flatfin/contour/linking.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "programs/flatfin/contour/cleaning.hpp"
#include "programs/flatfin/contour/primitives.hpp"
#include "programs/flatfin/contour/raw_offset.hpp"

namespace fravel::flatfin {
namespace {

using Chain = std::span<const Vec2>;

constexpr double link_tolerance = 0.015;

std::vector<Chain> cut_into_chains(std::span<const Vec2> points, Clearance& clearance, float offset,
                                   double tolerance) {
    // A short way between two clear points cannot dip far towards the contour.
    const double at_the_ends = offset - arc_slack;
    const double limit = offset - tolerance;
    const double surely_open = limit > 0 ? 4 * (at_the_ends * at_the_ends - limit * limit) : 0;
    const auto is_open = [&](Segment2 way) {
        return distance_squared(way.from, way.to) < surely_open || !clearance.obstructs(way, limit);
    };

    std::vector<Chain> chains;
    std::size_t first = 0;
    for (std::size_t end = 1; end <= points.size(); ++end) {
        if (end < points.size() && is_open(segment_of(points, end - 1))) continue;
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

    friend bool operator<(Link a, Link b) {
        return a.cost < b.cost || (a.cost == b.cost && a.chain < b.chain);
    }
};

class Linker {
public:
    Linker(std::vector<Chain> chains, Clearance& clearance, float offset)
        : chains_(std::move(chains)),
          starts_(tree_of_starts(chains_)),
          used_(chains_.size()),
          unused_count_(chains_.size()),
          clearance_(clearance),
          offset_(offset),
          reach_(offset + 0.1F) {}

    std::optional<Loops> link() {
        Loops loops;
        for (std::size_t first = 0; first < chains_.size(); ++first) {
            if (used_[first] || chains_[first].size() < 2) continue;
            Polyline loop = follow_from(first);
            if (loop.size() > 2 &&
                !clearance_.obstructs({loop.back(), loop.front()}, offset_ - link_tolerance)) {
                loop.push_back(loop.front());
                loops.push_back(std::move(loop));
            } else if (is_substantial(loop)) {
                return std::nullopt;
            }
        }
        return loops;
    }

private:
    /// Whether the loop is too much to lose. A whole pocket can have as few points as a scrap.
    [[nodiscard]] static bool is_substantial(const Polyline& loop) {
        constexpr std::size_t most_points_lost = 5;
        constexpr double most_area_lost = 25;
        return (loop.size() > most_points_lost || std::abs(signed_area(loop)) > most_area_lost) &&
               !is_tiny(loop);
    }

    Polyline follow_from(std::size_t first) {
        constexpr double same_point = 0.0001;
        Polyline loop;
        for (std::size_t next = first; next != Link::none; next = best_link(loop.back()).chain) {
            used_[next] = true;
            --unused_count_;
            const Chain chain = chains_[next];
            if (chain.size() == 1 && agree(chain.front(), loop.front(), same_point)) continue;
            loop.insert(loop.end(), chain.begin(), chain.end());
        }
        return loop;
    }

    Link best_link(Vec2 end) {
        return unused_count_ == 0 ? Link{} : nearest_link(end, link_along_a_segment(end));
    }

    bool is_open(Segment2 way) {
        const bool is_short = dist2(way.from, way.to) < offset_;
        return !clearance_.obstructs(way, offset_ - (is_short ? 2 : 1) * link_tolerance);
    }

    /// A chain that starts beside the same segment of the contour costs nothing, however far off.
    Link link_along_a_segment(Vec2 end) {
        Link best;
        for (const Segment2 segment : clearance_.segments_beside(end, reach_)) {
            starts_.for_each_in(widened(box_around(segment), reach_), [&](std::size_t chain) {
                const Vec2 start = chains_[chain].front();
                if (chain < best.chain && !used_[chain] && lies_beside(start, segment, reach_) &&
                    is_open({end, start})) {
                    best = {0, chain};
                }
            });
        }
        return best;
    }

    /// Improves on `best`, searching in widening rings. Any other link costs its length, and much
    /// more if it leaves the contour to cut across the region.
    Link nearest_link(Vec2 end, Link best) {
        constexpr float cutting_across = 1000;
        constexpr float beyond_any_part = 4 * absurd_coordinate;
        float inner = -1;
        float outer = std::min(best.cost, 4 * offset_);
        while (inner < std::min(best.cost, beyond_any_part)) {
            starts_.for_each_in(widened(box_around(end), outer), [&](std::size_t chain) {
                if (used_[chain]) return;
                const Segment2 way{end, chains_[chain].front()};
                Link link{dist2(way.from, way.to), chain};
                if (link.cost <= inner || link.cost > outer || best < link || !is_open(way)) return;
                if (!clearance_.too_close(way.at(0.5), reach_)) link.cost += cutting_across;
                best = std::min(best, link);
            });
            inner = std::exchange(outer, std::min(best.cost, 8 * outer));
        }
        return best;
    }

    std::vector<Chain> chains_;
    BoxTree starts_;
    std::vector<bool> used_;
    std::size_t unused_count_;
    Clearance& clearance_;
    float offset_;
    float reach_;  ///< What is nearer than this to the contour runs along it.
};

}  // namespace

std::optional<Loops> link_into_loops(std::span<const Vec2> points, Clearance& clearance,
                                     float offset, double chain_tolerance) {
    return Linker(cut_into_chains(points, clearance, offset, chain_tolerance), clearance, offset)
        .link();
}

}  // namespace fravel::flatfin
