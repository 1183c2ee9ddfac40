// The one spatial index of the program.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <span>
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
        return search<0>(level_starts_.size() - 1, 0, window, wanted, holds);
    }

    template <class Holds>
    bool any_in(const Box2& window, const Holds& holds) const {
        return any_in(
            window, [](const Box2&) { return true; }, holds);
    }

    /// Calls `visit(number)` for every box that meets `window`, in ascending order. The window may
    /// shrink meanwhile.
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
                any_among(later, nodes_[leaf].box(first % fan), [&](std::size_t second) {
                    if (second > first) visit(first, second);
                    return false;
                });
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
        bool any_in(const BoxTree& tree, const Box2& window, const Holds& holds) {
            if (!strictly_contains(covered_, window)) {
                covered_ = widened(window, range);
                tree.find_leaves(covered_, leaves_);
            }
            return tree.any_among(leaves_, window, holds);
        }

    private:
        Box2 covered_;
        std::vector<std::size_t> leaves_;
    };

private:
    static constexpr std::size_t fan = 8;

    /// Side by side, so that the processor compares them all at once.
    struct Node {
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
            for (std::size_t i = 0; i < fan; ++i) {
                const unsigned meets =
                    unsigned{left[i] <= window.x.max} & unsigned{right[i] >= window.x.min} &
                    unsigned{bottom[i] <= window.y.max} & unsigned{top[i] >= window.y.min};
                found |= -meets & bits[i];
            }
            return found;
        }
    };

    [[nodiscard]] std::size_t leaf_count() const {
        return level_starts_.size() > 1 ? level_starts_[1] : 1;
    }

    /// Refills `leaves`, whose memory serves many searches.
    void find_leaves(const Box2& window, std::vector<std::size_t>& leaves) const;

    template <class Holds>
    bool any_among(std::span<const std::size_t> leaves, const Box2& window,
                   const Holds& holds) const {
        for (const std::size_t leaf : leaves) {
            for (unsigned found = nodes_[leaf].meeting(window); found != 0; found &= found - 1) {
                const auto slot = static_cast<std::size_t>(std::countr_zero(found));
                if (holds(leaf * fan + slot)) return true;
            }
        }
        return false;
    }

    template <std::size_t lowest, class Wanted, class Holds>
    bool search(std::size_t level, std::size_t position, const Box2& window, const Wanted& wanted,
                const Holds& holds) const {
        const Node& node = nodes_[level_starts_[level] + position];
        for (unsigned found = node.meeting(window); found != 0; found &= found - 1) {
            const auto slot = static_cast<std::size_t>(std::countr_zero(found));
            if (!wanted(node.box(slot))) continue;
            const std::size_t below = position * fan + slot;
            if (level == lowest ? holds(below)
                                : search<lowest>(level - 1, below, window, wanted, holds)) {
                return true;
            }
        }
        return false;
    }

    std::vector<Node> nodes_;                ///< Level by level, the root last.
    std::vector<std::size_t> level_starts_;  ///< The first node of each level.
};

}  // namespace fravel::flatfin
