// Growing byte stores in permanent memory, addressed by offsets that stay valid when the data move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "foundation/memory/malloc.hpp"

namespace fravel::foundation {

struct DynamicStorage {
    struct Release {
        void operator()(char* block) const { Wfree(block); }
    };

    std::unique_ptr<char, Release> data;
    std::int32_t used = 0;
    std::int32_t capacity = 0;
    std::int32_t increment = 0;  ///< Bytes by which the capacity grows at a time.
};

/// An empty store with room for one increment, which must be positive.
[[nodiscard]] std::optional<DynamicStorage> dyn_create(std::int32_t increment);

/// The offset of `size` new bytes at the end of the store, a multiple of 4.
[[nodiscard]] std::optional<std::int32_t> dyn_reserve(DynamicStorage& store, std::size_t size);

/// The address of an offset, valid until the store next grows or shrinks; null outside the store.
[[nodiscard]] char* dyn_addr(const DynamicStorage& store, std::int32_t offset);

/// The offset of a zero-terminated copy of the text, which must not lie in the store itself.
[[nodiscard]] std::optional<std::int32_t> dyn_store_string(DynamicStorage& store,
                                                           std::string_view text);

/// Gives back the capacity that is not used.
void dyn_shrink(DynamicStorage& store);

/// Releases the data before the store goes out of scope.
void dyn_free(DynamicStorage& store);

}  // namespace fravel::foundation
