// Ascending sorts in place, for short lists. Companions are as long as the keys, move with them and
// are never compared.
#pragma once

#include <cstddef>
#include <span>
#include <utility>

#include "foundation/space/vec.hpp"

namespace fravel::support {

namespace detail {

/// Moves each key down, `gap` places at a time, while it `goes_before` the key it finds there.
template <class Order, class... Companions>
void insertion_pass(std::size_t gap, Order goes_before, std::span<float> keys,
                    std::span<Companions>... companions) {
    for (std::size_t next = gap; next < keys.size(); ++next) {
        for (std::size_t i = next; i >= gap && goes_before(keys[i], keys[i - gap]); i -= gap) {
            std::swap(keys[i], keys[i - gap]);
            (std::swap(companions[i], companions[i - gap]), ...);
        }
    }
}

}  // namespace detail

/// Straight insertion of keys with their companions. Equal keys keep their order.
template <class... Companions>
void trinsx(std::span<float> keys, std::span<Companions>... companions) {
    const auto below = [](float a, float b) { return a < b; };
    detail::insertion_pass(1, below, keys, companions...);
}

/// Shell sort of keys with their companions, by halving gaps. Equal keys are exchanged too.
template <class... Companions>
void trishx(std::span<float> keys, std::span<Companions>... companions) {
    const auto not_above = [](float a, float b) { return a <= b; };
    for (std::size_t gap = keys.size() / 2; gap > 0; gap /= 2) {
        detail::insertion_pass(gap, not_above, keys, companions...);
    }
}

/// `trinsx` without a companion.
inline void trinsr(std::span<float> values) {
    trinsx(values);
}

/// `trishx` without a companion.
inline void trishr(std::span<float> values) {
    trishx(values);
}

/// Sorts points by their distance from `origin`. Equal distances keep their order.
void tridst(Vec2d origin, std::span<Vec2> points);

}  // namespace fravel::support
