/*
 * Allocates permanent and temporary blocks with a header in front and keeps a copy of that header
 * in a ledger. Resizing and freeing first compare the two, so a freed, foreign or overwritten
 * block is reported before its memory is handed on. Permanent blocks above a small size must also
 * fit a budget, which is fixed or derived by probing the system. The ledger is shared by all
 * functions and must be updated along with each allocation, resize and release.
 */
#include "foundation/memory/malloc.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>

#include "foundation/diagnostics/frverr.hpp"
#include "platform/io/text.hpp"
#include "platform/os/process.hpp"

namespace fravel::foundation {
namespace {

using platform::format_text;

// Blocks of up to 1024 bytes skip the budget check but still count as permanent bytes.
constexpr std::int32_t largest_block_outside_budget = 1024;
constexpr std::uint32_t no_tag = 0;

struct Ledger {
    /// A copy of the header of every address handed out, so that misuse is told without reading
    /// memory that is not ours.
    std::unordered_map<std::uintptr_t, BlockHeader> blocks;
    std::int64_t permanent_bytes = 0;
    std::int64_t total_bytes = 0;
    // Zero stands for a budget yet to be worked out, which mem_budget does on its next call.
    std::int32_t budget = 1 << 20;
    std::uint32_t blocks_made = 0;

    // `bytes` is the change in size, negative for a release or a shrink, and leaves out the
    // header.
    void count(std::uint32_t tag, std::int64_t bytes) {
        total_bytes += bytes;
        if (tag == MEM_TAG_PERM) permanent_bytes += bytes;
    }
};

/// Never destroyed: tables that live as long as the process release their blocks at its very end.
Ledger& ledger() {
    static auto* const the_ledger = new Ledger;
    return *the_ledger;
}

std::uintptr_t address_of(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

BlockHeader* header_in_front(void* block) {
    return static_cast<BlockHeader*>(block) - 1;
}

/// What is known of a block; `no_tag` when it is foreign or its header was overwritten.
BlockHeader examine(void* block) {
    const auto found = ledger().blocks.find(address_of(block));
    // The lookup comes first because a foreign address may not be readable. Serial -1 then shows
    // in messages that no block is known.
    if (found == ledger().blocks.end()) return {0, no_tag, -1};

    BlockHeader known = found->second;
    // A freed block's header is not read, as its memory has gone back to the system. On a mismatch
    // the serial is kept, so the message can still tell which block was damaged.
    if (known.tag != MEM_TAG_FREED && *header_in_front(block) != known) known.tag = no_tag;
    return known;
}

/// Null when the system refuses; `old` then stays as it was.
void* take_from_system(BlockHeader* old, BlockHeader header) {
    if (header.size < 0) return nullptr;
    // With a null `old` this is a plain allocation. The header is rewritten afterwards because the
    // size in it has changed, and callers get the address just behind it.
    void* const memory = std::realloc(old, sizeof header + static_cast<std::size_t>(header.size));
    return memory == nullptr ? nullptr : new (memory) BlockHeader(header) + 1;
}

void* allocate(std::int32_t size, MemoryTag tag) {
    const BlockHeader header{size, tag, static_cast<std::int32_t>(ledger().blocks_made)};
    void* const block = take_from_system(nullptr, header);
    if (block == nullptr) return nullptr;

    // The serial advances after success, so refused requests leave no gaps.
    ++ledger().blocks_made;
    ledger().blocks[address_of(block)] = header;
    ledger().count(tag, size);
    return block;
}

void* resize(void* block, BlockHeader old, std::int32_t size) {
    BlockHeader& old_record = ledger().blocks[address_of(block)];
    const BlockHeader header{size, old.tag, old.serial};
    void* const resized = take_from_system(header_in_front(block), header);
    if (resized == nullptr) return nullptr;

    // The old address is marked before the new one is recorded. When the block grows in place both
    // are the same entry, and the reverse order would leave a live block marked as freed.
    old_record.tag = MEM_TAG_FREED;
    ledger().blocks[address_of(resized)] = header;
    ledger().count(old.tag, size - old.size);
    return resized;
}

const char* misuse_of_permanent(std::uint32_t tag) {
    switch (tag) {
        case MEM_TAG_FREED: return "Trying to reallocp previously freed memory #%d";
        case MEM_TAG_TEMP: return "Trying to reallocp temporary allocated memory#%d";
        default: return "Trying to reallocp not allocated or corrupted memory #%d";
    }
}

const char* misuse_of_temporary(std::uint32_t tag) {
    switch (tag) {
        case MEM_TAG_FREED: return "Trying to realloc previously freed memory";
        case MEM_TAG_PERM: return "Trying to realloc (tmp) permanently allocated memory";
        default: return "Trying to realloc (tmp) not allocated or corrupted memory";
    }
}

}  // namespace

void* Wmallocp(std::int32_t size) {
    // A budget refusal returns null without a warning, unlike a refusal by the system below.
    if (size > largest_block_outside_budget && !mem_budget_ok(size)) return nullptr;

    void* const block = allocate(size, MEM_TAG_PERM);
    if (block == nullptr) report_warning("Wmallocp: No more memory !");
    return block;
}

void* Wreallocp(void* block, std::int32_t size) {
    if (block == nullptr) return Wmallocp(size);

    const BlockHeader old = examine(block);
    if (old.tag != MEM_TAG_PERM)
        report_fatal(format_text(misuse_of_permanent(old.tag), old.serial));
    // Just the growth is charged: going from 4000 to 6000 bytes needs more than 2000 left in the
    // budget. Shrinking, or staying within 1024 bytes, needs no check. After a refusal the old
    // block remains valid.
    if (size > std::max(old.size, largest_block_outside_budget) &&
        !mem_budget_ok(size - old.size)) {
        return nullptr;
    }

    void* const resized = resize(block, old, size);
    if (resized == nullptr) {
        report_warning(
            format_text("Wreallocp: unable to increase size from %d to %d.", old.size, size));
    }
    return resized;
}

void* Wmalloc(std::int32_t size) {
    void* const block = allocate(size, MEM_TAG_TEMP);
    if (block == nullptr) report_warning(format_text("Wmalloc(%d) : No more memory !", size));
    return block;
}

void* Wrealloc(void* block, std::int32_t size) {
    if (block == nullptr) return Wmalloc(size);

    // Temporary blocks are resized without a budget check and count towards the total alone.
    const BlockHeader old = examine(block);
    if (old.tag != MEM_TAG_TEMP) report_fatal(misuse_of_temporary(old.tag));

    void* const resized = resize(block, old, size);
    if (resized == nullptr) {
        report_warning(
            format_text("Wrealloc: unable to increase size from %d to %d.", old.size, size));
    }
    return resized;
}

void Wfree(void* block) {
    // Null is not in the ledger, so unlike std::free this treats it as a fatal misuse.
    const BlockHeader header = examine(block);
    if (header.tag == MEM_TAG_FREED) report_fatal("Trying to free previously freed memory");
    if (header.tag == no_tag) report_fatal("Trying to free not allocated or corrupted memory");

    // The record is kept rather than erased, so a second release is recognised until the system
    // hands out the address again.
    ledger().blocks[address_of(block)].tag = MEM_TAG_FREED;
    ledger().count(header.tag, -header.size);
    std::free(header_in_front(block));
}

std::int32_t mem_probe() {
    constexpr std::int64_t largest_piece = 4 << 20;
    constexpr std::int64_t smallest_piece = 1024;
    const std::int64_t ceiling = std::min<std::int64_t>(platform::available_memory(),
                                                        std::numeric_limits<std::int32_t>::max());

    // Only the link at the start of a piece is written, so the rest never needs real memory.
    struct Piece {
        Piece* previous;
    };
    Piece* last = nullptr;
    std::int64_t taken = 0;
    // Takes pieces of 4 MiB, then halves the size whenever the next piece would pass the ceiling
    // or is refused. A ceiling of 10 MiB gives two of 4 MiB and one of 2 MiB. The pieces are held
    // together until the count is done, since freeing them early would let the same memory be
    // counted twice.
    for (std::int64_t size = largest_piece; size >= smallest_piece; size /= 2) {
        for (; taken + size <= ceiling; taken += size) {
            void* const memory = std::malloc(static_cast<std::size_t>(size));
            if (memory == nullptr) break;
            last = new (memory) Piece{last};
        }
    }
    while (last != nullptr) std::free(std::exchange(last, last->previous));
    return static_cast<std::int32_t>(taken);
}

bool mem_budget_ok(std::int32_t size) {
    return size < mem_budget_left();
}

std::int32_t mem_budget() {
    constexpr double share_of_free_memory = 0.7;
    std::int32_t& budget = ledger().budget;
    // The result is stored, so later calls do not probe again: a probe of 10,000,000 bytes fixes
    // the budget at about 7,000,000.
    if (budget == 0) budget = static_cast<std::int32_t>(share_of_free_memory * mem_probe());
    return budget;
}

void mem_set_budget(std::int32_t bytes) {
    ledger().budget = bytes;
}

std::int64_t mem_budget_left() {
    // Can be negative, because small blocks are not checked and the budget may be set below what
    // is already in use.
    return mem_budget() - mem_permanent_bytes();
}

std::int64_t mem_permanent_bytes() {
    return ledger().permanent_bytes;
}

std::string mem_status() {
    // The last figure is what a new probe can obtain, not what is left of the budget, so each call
    // allocates and frees many pieces.
    return format_text("data base memory : %d/%d, rest : %d", ledger().permanent_bytes,
                       ledger().total_bytes, mem_probe());
}

}  // namespace fravel::foundation
