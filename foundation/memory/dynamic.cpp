/*
 * Hands out space from one growing block and identifies it by offset, since growth may move the
 * block. dyn_reserve extends the used part, enlarging the capacity by whole increments when
 * needed, and dyn_addr turns an offset into an address. The block comes from the permanent
 * allocator, whose budget therefore limits growth.
 */
#include "foundation/memory/dynamic.hpp"

#include <limits>

#include "foundation/diagnostics/frverr.hpp"
#include "platform/io/text.hpp"

namespace fravel::foundation {
namespace {

bool set_capacity(DynamicStorage& store, std::int64_t capacity) {
    if (capacity > std::numeric_limits<std::int32_t>::max()) return false;
    void* const moved = Wreallocp(store.data.get(), static_cast<std::int32_t>(capacity));
    if (moved == nullptr) return false;

    // The reallocation has already disposed of the old block, so the pointer must be let go first;
    // reset alone would free it a second time.
    static_cast<void>(store.data.release());
    store.data.reset(static_cast<char*>(moved));
    store.capacity = static_cast<std::int32_t>(capacity);
    return true;
}

bool grow(DynamicStorage& store) {
    const std::int64_t wanted = std::int64_t{store.capacity} + store.increment;
    // A zero increment would make the loop in dyn_reserve run forever. The sum is 64 bits wide so
    // that set_capacity can refuse it instead of seeing it overflow.
    if (store.increment > 0 && set_capacity(store, wanted)) return true;

    report_warning(platform::format_text(
        "Dynamic storage: no more memory, could not expand from %d to %d bytes\n", store.capacity,
        wanted));
    return false;
}

}  // namespace

std::optional<DynamicStorage> dyn_create(std::int32_t increment) {
    DynamicStorage store{.increment = increment};
    if (increment > 0 && set_capacity(store, increment)) return store;

    report_warning("Dynamic storage: no more memory\n");
    return std::nullopt;
}

std::optional<std::int32_t> dyn_reserve(DynamicStorage& store, std::size_t size) {
    constexpr std::size_t word = 4;
    // Rounds up without adding to `size`, which could overflow: 5 bytes take 2 words, so `used`
    // grows by 8.
    const std::size_t words = size / word + (size % word == 0 ? 0 : 1);
    while (words > static_cast<std::size_t>(store.capacity - store.used) / word) {
        if (!grow(store)) return std::nullopt;
    }
    const std::int32_t offset = store.used;
    store.used += static_cast<std::int32_t>(words * word);
    return offset;
}

char* dyn_addr(const DynamicStorage& store, std::int32_t offset) {
    if (offset < 0) return nullptr;
    if (offset < store.used) return store.data.get() + offset;

    report_warning("Dynamic storage: trying to access unallocated memory\n");
    return nullptr;
}

std::optional<std::int32_t> dyn_store_string(DynamicStorage& store, std::string_view text) {
    const std::optional<std::int32_t> offset = dyn_reserve(store, text.size() + 1);
    // The address is taken after reserving, because reserving may move the block.
    if (offset) {
        char* const copy = dyn_addr(store, *offset);
        copy[text.copy(copy, text.size())] = '\0';
    }
    return offset;
}

void dyn_shrink(DynamicStorage& store) {
    // If the reallocation is refused, the store keeps its larger capacity and stays usable.
    set_capacity(store, store.used);
}

void dyn_free(DynamicStorage& store) {
    // Assigning a fresh store releases the old block and sets `used` to 0, so old offsets no
    // longer resolve; the store can be filled again.
    store = {.increment = store.increment};
}

}  // namespace fravel::foundation
