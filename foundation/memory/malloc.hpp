// Counted memory. Permanent blocks share a budget; temporary ones are only counted. Resizing or
// releasing a block that is not live, or resizing one of the other class, is fatal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fravel::foundation {

enum MemoryTag : std::uint32_t {
    MEM_TAG_PERM = 0xA5A5A5A5,   ///< A live permanent block.
    MEM_TAG_TEMP = 0xFC0DCAB4,   ///< A live temporary block.
    MEM_TAG_FREED = 0xFD0ECBB5,  ///< A block that was released, or moved by a resize.
};

/// Lies in front of every block.
struct alignas(std::max_align_t) BlockHeader {
    std::int32_t size;  ///< Usable bytes.
    std::uint32_t tag;
    std::int32_t serial;  ///< Counts the blocks of the process from 0; a resize keeps it.

    friend bool operator==(const BlockHeader&, const BlockHeader&) = default;
};

/// A new permanent block, or null. The budget refuses, silently, only more than 1,024 bytes.
[[nodiscard]] void* Wmallocp(std::int32_t size);

/// The resized permanent block, a new one for null. After a refusal (null) the block is unchanged.
[[nodiscard]] void* Wreallocp(void* block, std::int32_t size);

/// A new temporary block, or null.
[[nodiscard]] void* Wmalloc(std::int32_t size);

/// The resized temporary block, a new one for null. After a refusal (null) the block is unchanged.
[[nodiscard]] void* Wrealloc(void* block, std::int32_t size);

/// Releases a block of either class.
void Wfree(void* block);

/// The bytes that the system can still give without swapping, as far as the type can count.
[[nodiscard]] std::int32_t mem_probe();

/// Whether the permanent bytes and `size` more stay below the budget.
[[nodiscard]] bool mem_budget_ok(std::int32_t size);

/// The budget of the permanent blocks in bytes, one megabyte at the start.
[[nodiscard]] std::int32_t mem_budget();

/// Sets the budget; with 0, its next use makes it 0.7 of `mem_probe`.
void mem_set_budget(std::int32_t bytes);

/// The budget less the permanent bytes.
[[nodiscard]] std::int64_t mem_budget_left();

/// The sum of the sizes of the live permanent blocks.
[[nodiscard]] std::int64_t mem_permanent_bytes();

/// One line with the permanent bytes, the bytes of all live blocks and a fresh `mem_probe`.
[[nodiscard]] std::string mem_status();

}  // namespace fravel::foundation
