/*
 * Keeps nodes in one vector that grows a block at a time and names them by index, so a handle
 * survives a reallocation that a pointer would not. The `cpoint_new` calls take the next free node
 * through `cpoint_next`, which adds a block only when all are taken. Reads check the handle
 * against the allocated nodes, not against those handed out.
 */
#include "support/containers/cpoint.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"

namespace fravel::support {
namespace {

constexpr int block_table_size = 100000;
constexpr std::size_t most_nodes = std::numeric_limits<NodeHandle>::max();

bool grow(std::vector<PointNode>& nodes, std::size_t by) {
    // Keeps every index within `NodeHandle`. The vector grows only here, so its size never passes
    // `most_nodes` and the subtraction cannot wrap.
    if (by > most_nodes - nodes.size()) return false;
    try {
        nodes.resize(nodes.size() + by);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

void PointPool::add_block() {
    if (blocks_ + 1 == block_table_size) {
        platform::console_error_line(
            platform::format_text("cpoint: table overflow(%d > %d)", blocks_, block_table_size));
        throw platform::Stop{-2};
    }
    if (!grow(nodes_, block_size_)) {
        platform::console_error_line(platform::format_text(
            "cpoint : cannot allocate new block(%d*%d already allocated)", blocks_, block_size_));
        throw platform::Stop{-1};
    }
    ++blocks_;
}

NodeHandle PointPool::cpoint_next() {
    if (taken_ == nodes_.size()) add_block();
    return static_cast<NodeHandle>(taken_++);
}

NodeHandle PointPool::cpoint_new3(Vec3 point) {
    const NodeHandle node = cpoint_next();
    nodes_[node] = point;
    return node;
}

NodeHandle PointPool::cpoint_new1(std::int32_t value) {
    const NodeHandle node = cpoint_next();
    // Only `x` is written; `y` and `z` keep what the node held before a rewind.
    nodes_[node].x = std::bit_cast<float>(value);
    return node;
}

NodeHandle PointPool::after(NodeHandle first, std::size_t count) const {
    const std::size_t next = first + count;
    // With one block of 5000, node 4999 has no successor until a second block is added.
    return next < nodes_.size() ? static_cast<NodeHandle>(next) : null_node;
}

Linked<Vec3> PointPool::cpoint_get3(NodeHandle node) const {
    return {nodes_.at(node), after(node, 1)};
}

Linked<std::array<std::int32_t, 3>> PointPool::cpoint_get_words(NodeHandle node) const {
    return {std::bit_cast<std::array<std::int32_t, 3>>(nodes_.at(node)), after(node, 1)};
}

Linked<std::int32_t> PointPool::cpoint_get1(NodeHandle node) const {
    return {std::bit_cast<std::int32_t>(nodes_.at(node).x), after(node, 1)};
}

std::span<const Vec3> PointPool::list(NodeHandle first, std::size_t count) const {
    if (count == 0) return {};
    // The order matters: once `first` is known to lie in 0 to the size, the subtraction cannot
    // wrap, as `first + count` could.
    if (first < 0 || first > std::ssize(nodes_) || count > nodes_.size() - first) {
        throw std::out_of_range("a list runs off the point pool");
    }
    return std::span(nodes_).subspan(first, count);
}

Linked<Polyline3> PointPool::cpoint_copy(NodeHandle first, std::size_t count) const {
    const std::span<const Vec3> points = list(first, count);
    return {Polyline3(points.begin(), points.end()), after(first, count)};
}

void PointPool::cpoint_set_block(std::size_t nodes) {
    // An empty block would let `cpoint_next` hand out an index past the end.
    block_size_ = std::max<std::size_t>(nodes, 1);
}

int PointPool::cpoint_free_all() {
    // Assigning a new vector gives the memory back, where `clear` would keep the capacity.
    nodes_ = std::vector<PointNode>();
    taken_ = 0;
    return std::exchange(blocks_, 0);
}

}  // namespace fravel::support
