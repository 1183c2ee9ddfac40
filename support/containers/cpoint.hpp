// The point pool: one chain of nodes, handed out in order. A list is a run of consecutive nodes, of
// which its user keeps the first handle and the count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::support {

/// Three 4-byte values: a point, or an integer in the first.
using PointNode = Vec3;

/// The index of a node in the chain.
using NodeHandle = std::int32_t;
inline constexpr NodeHandle null_node = -1;

/// What a node holds, and the node after it: `null_node` at the end of the chain.
template <class Value>
struct Linked {
    Value value;
    NodeHandle next;
};

/// The chain grows by blocks. Its 100000th block, or a lack of memory, ends the program.
class PointPool {
public:
    /// Stores a point in the next node.
    NodeHandle cpoint_new3(Vec3 point);

    /// Stores an integer in the first value of the next node.
    NodeHandle cpoint_new1(std::int32_t value);

    /// The node's point.
    [[nodiscard]] Linked<Vec3> cpoint_get3(NodeHandle node) const;

    /// The node's integer.
    [[nodiscard]] Linked<std::int32_t> cpoint_get1(NodeHandle node) const;

    /// The node's three values as raw words.
    [[nodiscard]] Linked<std::array<std::int32_t, 3>> cpoint_get_words(NodeHandle node) const;

    /// A copy of the points of `count` nodes.
    [[nodiscard]] Linked<Polyline3> cpoint_copy(NodeHandle first, std::size_t count) const;

    /// The same points in place, valid until the next node is taken.
    [[nodiscard]] std::span<const Vec3> list(NodeHandle first, std::size_t count) const;

    /// Sets the number of nodes in each further block.
    void cpoint_set_block(std::size_t nodes);

    /// Hands out the same nodes again from the first. They keep their values until then.
    void cpoint_rewind() { taken_ = 0; }

    /// Frees every block and returns their number.
    int cpoint_free_all();

private:
    /// Takes the next node, from a new block when the chain has ended.
    NodeHandle cpoint_next();
    void add_block();
    [[nodiscard]] NodeHandle after(NodeHandle first, std::size_t count) const;

    std::vector<PointNode> nodes_;
    std::size_t taken_ = 0;
    std::size_t block_size_ = 5000;
    int blocks_ = 0;
};

}  // namespace fravel::support
