// Numbers to and from the bytes of a file that may be of the other byte order.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

namespace fravel::foundation {

enum class ByteOrder { native, swapped };

template <class Number>
[[nodiscard]] Number load_number(const std::byte* from, ByteOrder order) {
    std::array<std::byte, sizeof(Number)> bytes;
    std::memcpy(bytes.data(), from, bytes.size());
    if (order == ByteOrder::swapped) std::ranges::reverse(bytes);
    return std::bit_cast<Number>(bytes);
}

template <class Number>
void store_number(std::byte* to, Number value, ByteOrder order) {
    std::memcpy(to, &value, sizeof value);
    if (order == ByteOrder::swapped) std::reverse(to, to + sizeof value);
}

template <class Number>
void append_number(std::vector<std::byte>& bytes, Number value, ByteOrder order) {
    bytes.resize(bytes.size() + sizeof value);
    store_number(&bytes[bytes.size() - sizeof value], value, order);
}

}  // namespace fravel::foundation
