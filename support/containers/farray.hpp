// Dynamic arrays: a zeroed block of elements 0 to n, each of m values of e bytes. With the offset k
// of the allocation, element i is `cell.element(k + i)`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fravel::support {

struct ElementShape {
    int values;           ///< m.
    int value_bytes = 4;  ///< e.

    [[nodiscard]] constexpr std::int64_t bytes() const {
        return std::int64_t{values} * value_bytes;
    }
};

/// The base cell of an array: it owns the block, if any.
struct ArrayCell {
    std::vector<std::byte> block;
    ElementShape shape{1};

    /// The bytes of an element; none for an index outside the block.
    [[nodiscard]] std::span<std::byte> element(std::int64_t index);
};

/// The offset, in elements, of the first element that starts at or after `block_address`.
[[nodiscard]] constexpr std::int64_t farray_index(std::int64_t cell_address,
                                                  std::int64_t block_address, ElementShape shape) {
    return (shape.bytes() - 1 + block_address - cell_address) / shape.bytes();
}

/// Gives the cell a block of `count` + 1 elements and returns its offset; 0, and an empty cell,
/// when the memory cannot be had.
[[nodiscard]] std::int64_t farray_alloc(ArrayCell& cell, ElementShape shape, int count);

/// The offset of the cell's block; 0 when it holds none.
[[nodiscard]] std::int64_t farray_offset(const ArrayCell& cell);

/// Frees the cell's block, if any.
void farray_free(ArrayCell& cell);

/// The entries of the numeric code, whose values are 4-byte words, each under two names.
[[nodiscard]] inline std::int64_t farray_alloc_f(ArrayCell& cell, int words, int count) {
    return farray_alloc(cell, {words}, count);
}
inline constexpr auto& farray_alloc_f2 = farray_alloc_f;
inline constexpr auto& farray_offset_f = farray_offset;
inline constexpr auto& farray_offset_f2 = farray_offset;
inline constexpr auto& farray_free_f = farray_free;
inline constexpr auto& farray_free_f2 = farray_free;

}  // namespace fravel::support
