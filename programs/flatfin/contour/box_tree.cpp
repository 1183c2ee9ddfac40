#include "programs/flatfin/contour/box_tree.hpp"

#include <limits>

#include "foundation/space/separator.hpp"

namespace fravel::flatfin {

BoxTree::Node::Node() {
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
    for (std::size_t slot = 0; slot < fan; ++slot) all.include(box(slot));
    return all;
}

BoxTree::BoxTree(std::span<const Box2> boxes) : level_starts_{0} {
    const auto nodes_for = [](std::size_t count) { return (count + fan - 1) / fan; };
    nodes_.reserve(boxes.size() / (fan - 1) + fan);
    nodes_.resize(std::max<std::size_t>(nodes_for(boxes.size()), 1));
    for (std::size_t i = 0; i < boxes.size(); ++i) nodes_[i / fan].set(i % fan, boxes[i]);

    while (nodes_.size() - level_starts_.back() > 1) {
        const std::size_t below = level_starts_.back();
        const std::size_t start = nodes_.size();
        level_starts_.push_back(start);
        nodes_.resize(start + nodes_for(start - below));
        for (std::size_t i = 0; i < start - below; ++i) {
            nodes_[start + i / fan].set(i % fan, nodes_[below + i].bounds());
        }
    }
}

void BoxTree::find_leaves(const Box2& window, std::vector<std::size_t>& leaves) const {
    leaves.clear();
    const auto note = [&](std::size_t leaf) {
        leaves.push_back(leaf);
        return false;
    };
    if (leaf_count() == 1) {
        note(0);
    } else {
        search<1>(
            level_starts_.size() - 1, 0, window, [](const Box2&) { return true; }, note);
    }
}

BoxTree BoxTree::of_points(std::span<const Vec2> points) {
    std::vector<Box2> boxes;
    boxes.reserve(points.size());
    for (const Vec2 point : points) boxes.push_back(box_around(point));
    return BoxTree(boxes);
}

BoxTree BoxTree::of_segments(std::span<const Vec2> list) {
    std::vector<Box2> boxes(list.empty() ? 0 : list.size() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (is_separator(list[i]) || is_separator(list[i + 1])) continue;
        boxes[i] = box_around(Segment2{list[i], list[i + 1]});
    }
    return BoxTree(boxes);
}

}  // namespace fravel::flatfin
