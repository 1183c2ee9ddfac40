/*
 * Builds a tree of boxes in one vector, leaves first and root last, and finds the leaves near a
 * window. Box i sits in slot i % 8 of node i / 8, and the same rule links each level to the next,
 * so no pointers are stored.
 */
#include "programs/flatfin/contour/box_tree.hpp"

#include <limits>

#include "foundation/space/separator.hpp"

namespace fravel::flatfin {

BoxTree::Node::Node() {
    // With its bounds inverted, a slot that is never filled fails the test against any finite
    // window.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    left.fill(infinity);
    right.fill(-infinity);
    bottom.fill(infinity);
    top.fill(-infinity);
}

void BoxTree::Node::set(std::size_t slot, const Box2& box) {
    left[slot] = box.x.min;
    right[slot] = box.x.max;
    bottom[slot] = box.y.min;
    top[slot] = box.y.max;
}

Box2 BoxTree::Node::bounds() const {
    Box2 all;
#pragma GCC unroll 8
    for (std::size_t slot = 0; slot < fan; ++slot) all.include(box(slot));
    return all;
}

template <class BoxAt>
BoxTree::BoxTree(std::size_t count, const BoxAt& box_at) {
    const auto nodes_for = [](std::size_t boxes) { return (boxes + fan - 1) / fan; };
    // The levels add up to about count / 7 nodes, with some to spare for rounding up.
    nodes_.reserve(count / (fan - 1) + fan);
    // Even without boxes there is one node, so a search always has a root to read.
    nodes_.resize(std::max<std::size_t>(nodes_for(count), 1));
    for (std::size_t i = 0; i < count; ++i) nodes_[i / fan].set(i % fan, box_at(i));

    // 100 boxes give 13 leaves, then 2 nodes, then the root.
    while (nodes_.size() - level_starts_[top_] > 1) {
        const std::size_t below = level_starts_[top_];
        const std::size_t start = nodes_.size();
        level_starts_[++top_] = start;
        nodes_.resize(start + nodes_for(start - below));
        for (std::size_t i = 0; i < start - below; ++i) {
            nodes_[start + i / fan].set(i % fan, nodes_[below + i].bounds());
        }
    }
}

BoxTree::BoxTree(std::span<const Box2> boxes)
    : BoxTree(boxes.size(), [&](std::size_t i) { return boxes[i]; }) {}

BoxTree BoxTree::of_points(std::span<const Vec2> points) {
    return {points.size(), [&](std::size_t i) { return box_around(points[i]); }};
}

BoxTree BoxTree::of_segments(std::span<const Vec2> list) {
    const auto box_at = [&](std::size_t i) {
        const Box2 box = box_around(support::segment_of(list, i));
        // The empty box keeps its slot, so later segments are still numbered by their first point.
        return is_separator(box.x.max) ? Box2{} : box;
    };
    return {list.empty() ? 0 : list.size() - 1, box_at};
}

void BoxTree::find_leaves(const Box2& window, std::vector<std::size_t>& leaves) const {
    leaves.clear();
    const auto note = [&](std::size_t leaf) {
        leaves.push_back(leaf);
        return false;
    };
    // A lone leaf is the root itself, on level 0, where search<1> would report box numbers instead
    // of leaves. It is noted without a test, as the callers test its boxes themselves.
    if (leaf_count() == 1) {
        note(0);
    } else {
        search<1>(
            window, [](const Box2&) { return true; }, note);
    }
}

}  // namespace fravel::flatfin
