/*
 * Allocates zeroed blocks of fixed-size elements and addresses them by an offset that the caller
 * adds to each element number. Allocation, lookup and the offset all derive from the shape stored
 * in the cell, so the shape must not change while a block is held.
 */
#include "support/containers/farray.hpp"

#include <new>

#include "platform/os/process.hpp"

namespace fravel::support {

std::span<std::byte> ArrayCell::element(std::int64_t index) {
    const std::int64_t size = shape.bytes();
    const std::int64_t offset = farray_offset(*this);
    if (index < offset || index - offset >= std::ssize(block) / size) return {};
    return std::span(block).subspan((index - offset) * size, size);
}

std::int64_t farray_alloc(ArrayCell& cell, ElementShape shape, int count) {
    // The old block goes first, so a failed call leaves the cell empty.
    farray_free(cell);
    if (shape.values < 1 || shape.value_bytes < 1 || count < 0) return 0;
    // Widened before the addition, so the largest `int` does not overflow.
    const std::int64_t elements = std::int64_t{count} + 1;
    if (shape.bytes() > platform::available_memory() / elements) return 0;
    try {
        cell = {std::vector<std::byte>(elements * shape.bytes()), shape};
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return farray_offset(cell);
}

/// Offsets count as if the block lay right after its cell, so they hold wherever either is moved.
std::int64_t farray_offset(const ArrayCell& cell) {
    // With 4-byte elements this is (3 + 4 - 0) / 4 = 1.
    return cell.block.empty() ? 0 : farray_index(0, cell.shape.bytes(), cell.shape);
}

void farray_free(ArrayCell& cell) {
    cell = {};
}

}  // namespace fravel::support
