// The one spatial index of the program.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"
#include "support/maths/point_lists.hpp"

namespace fravel::flatfin {

using support::box_around;
using support::widened;

[[nodiscard]] inline Box2 vertical_strip(double x, double half_width) {
    constexpr float endless = 1e30F;
    return {{static_cast<float>(x - half_width), static_cast<float>(x + half_width)},
            {-endless, endless}};
}

[[nodiscard]] inline bool strictly_contains(const Box2& outer, const Box2& inner) {
    return outer.x.min < inner.x.min && outer.x.max > inner.x.max && outer.y.min < inner.y.min &&
           outer.y.max > inner.y.max;
}

/// Numbered boxes, grouped eight by eight in their own order. Neighbours on a contour or in a
/// sweep are neighbours in the plane, so the tree needs no sorting, and a search meets its finds in
/// the order in which a plain loop would.
class BoxTree {
public:
    explicit BoxTree(std::span<const Box2> boxes);

    /// The tree of points, each a box without size.
    [[nodiscard]] static BoxTree of_points(std::span<const Vec2> points);

    /// The tree of the segments of a point list, each numbered by its first point. A segment that
    /// ends at a separator is never found.
    [[nodiscard]] static BoxTree of_segments(std::span<const Vec2> list);

    /// Whether `holds(number)` for some box that meets `window`, trying them in ascending order.
    /// `wanted(box)` may rule out more: it must accept every box around one that matters.
    template <class Wanted, class Holds>
    bool any_in(const Box2& window, const Wanted& wanted, const Holds& holds) const {
        return search<0>(window, wanted, holds);
    }

    template <class Holds>
    bool any_in(const Box2& window, const Holds& holds) const {
        return any_in(
            window, [](const Box2&) { return true; }, holds);
    }

    /// Calls `visit(number)` for every box that meets `window`, in ascending order.
    template <class Visit>
    void for_each_in(const Box2& window, const Visit& visit) const {
        any_in(window, [&](std::size_t number) {
            visit(number);
            return false;
        });
    }

    /// Calls `visit(first, later)` for every two boxes that meet, ascending by both numbers.
    template <class Visit>
    void for_each_pair(const Visit& visit) const {
        std::vector<std::size_t> near;
        for (std::size_t leaf = 0; leaf < leaf_count(); ++leaf) {
            find_leaves(nodes_[leaf].bounds(), near);
            const std::span later(std::ranges::lower_bound(near, leaf), near.end());
            for (std::size_t first = leaf * fan; first < (leaf + 1) * fan; ++first) {
                const Box2 box = nodes_[leaf].box(first % fan);
                for (const std::size_t other : later) {
                    unsigned found = nodes_[other].meeting(box);
                    if (other == leaf) found &= ~1U << (first % fan);  // The slots after its own.
                    while (found != 0) visit(first, other * fan + take_lowest(found));
                }
            }
        }
    }

    /// For windows of about one size that follow each other closely: it remembers the leaves around
    /// them.
    class Cursor {
    public:
        /// How far the windows may wander before the tree is searched anew.
        static constexpr float range = 8;

        template <class Holds>
        bool any_in(const BoxTree& tree, Box2 window, const Holds& holds) {
            if (!strictly_contains(covered_, window)) {
                covered_ = widened(window, range);
                tree.find_leaves(covered_, leaves_);
            }
            for (const std::size_t leaf : leaves_) {
                for (unsigned found = tree.nodes_[leaf].meeting(window); found != 0;) {
                    if (holds(leaf * fan + take_lowest(found))) return true;
                }
            }
            return false;
        }

    private:
        Box2 covered_;
        std::vector<std::size_t> leaves_;
    };

private:
    static constexpr std::size_t fan = 8;
    static constexpr std::size_t most_levels = 16;  ///< Enough for more boxes than memory holds.

    /// Side by side, so that the processor compares them all at once.
    struct alignas(16) Node {
        std::array<float, fan> left, right, bottom, top;

        Node();
        void set(std::size_t slot, const Box2& box);
        [[nodiscard]] Box2 bounds() const;

        [[nodiscard]] Box2 box(std::size_t slot) const {
            return {{left[slot], right[slot]}, {bottom[slot], top[slot]}};
        }

        /// One bit for each box that meets the window.
        [[nodiscard]] unsigned meeting(const Box2& window) const {
            static constexpr std::array<unsigned, fan> bits{1, 2, 4, 8, 16, 32, 64, 128};
            unsigned found = 0;
#pragma GCC unroll 2
            for (std::size_t i = 0; i < fan; ++i) {
                const unsigned meets =
                    unsigned{left[i] <= window.x.max} & unsigned{right[i] >= window.x.min} &
                    unsigned{bottom[i] <= window.y.max} & unsigned{top[i] >= window.y.min};
                found |= -meets & bits[i];
            }
            return found;
        }
    };

    template <class BoxAt>
    BoxTree(std::size_t count, const BoxAt& box_at);

    /// Clears the lowest bit that is set, and returns its place.
    static std::size_t take_lowest(unsigned& bits) {
        return std::countr_zero(std::exchange(bits, bits & (bits - 1)));
    }

    [[nodiscard]] const Node& node_at(std::size_t level, std::size_t position) const {
        return nodes_[level_starts_[level] + position];
    }

    [[nodiscard]] std::size_t leaf_count() const {
        return top_ > 0 ? level_starts_[1] : 1;
    }

    /// Refills `leaves`, whose memory serves many searches.
    void find_leaves(const Box2& window, std::vector<std::size_t>& leaves) const;

    /// Walks down to the boxes of the nodes on level `lowest`, depth first.
    template <std::size_t lowest, class Wanted, class Holds>
    bool search(Box2 window, const Wanted& wanted, const Holds& holds) const {
        std::array<unsigned, most_levels> waiting;  // On each level above, the boxes yet to enter.
        std::size_t level = top_;
        std::size_t position = 0;
        unsigned found = node_at(level, position).meeting(window);
        while (true) {
            for (; found == 0; position /= fan) {
                if (level == top_) return false;
                found = waiting[++level];
            }
            const std::size_t slot = take_lowest(found);
            if (!wanted(node_at(level, position).box(slot))) continue;
            if (level > lowest) {
                waiting[level--] = found;
                position = position * fan + slot;
                found = node_at(level, position).meeting(window);
            } else if (holds(position * fan + slot)) {
                return true;
            }
        }
    }

    std::vector<Node> nodes_;                              ///< Level by level, the root last.
    std::array<std::size_t, most_levels> level_starts_{};  ///< The first node of each level.
    std::size_t top_ = 0;                                  ///< The level of the root.
};

}  // namespace fravel::flatfin
