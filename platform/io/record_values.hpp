// The values of an unformatted record: numbers, plain structs of numbers without padding (such as
// a point), and spans or vectors of either, side by side as they lie in memory.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace fravel::platform {

static_assert(std::endian::native == std::endian::little, "unformatted files are little-endian");

template <class T>
concept PlainValue =
    std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> &&
    !std::is_same_v<std::remove_cv_t<T>, std::size_t> && !std::is_same_v<std::remove_cv_t<T>, bool>;

/// The values that an item stands for: those of a span or vector, or the item itself.
template <class Item>
[[nodiscard]] auto values_of(Item& item) {
    if constexpr (requires { std::span(item.data(), item.size()); }) {
        static_assert(PlainValue<std::remove_reference_t<decltype(*item.data())>>);
        return std::span(item.data(), item.size());
    } else {
        static_assert(PlainValue<Item>, "a count in a record is a std::int32_t");
        return std::span<Item, 1>(&item, 1);
    }
}

template <class... Items>
[[nodiscard]] std::size_t packed_size(const Items&... items) {
    return (std::size_t{0} + ... + values_of(items).size_bytes());
}

/// Copies the items to `to`, which has room for their `packed_size`.
template <class... Items>
void pack([[maybe_unused]] std::byte* to, const Items&... items) {
    [[maybe_unused]] const auto copy = [&to](auto values) {
        if (!values.empty()) std::memcpy(to, values.data(), values.size_bytes());
        to += values.size_bytes();
    };
    (copy(values_of(items)), ...);
}

/// Fills the items from the front of `from` and drops those bytes; false, with nothing changed,
/// when there are too few.
template <class... Items>
[[nodiscard]] bool unpack(std::span<const std::byte>& from, Items&&... items) {
    if (from.size() < packed_size(items...)) return false;
    [[maybe_unused]] const auto copy = [&from](auto values) {
        if (!values.empty()) std::memcpy(values.data(), from.data(), values.size_bytes());
        from = from.subspan(values.size_bytes());
    };
    (copy(values_of(items)), ...);
    return true;
}

}  // namespace fravel::platform
