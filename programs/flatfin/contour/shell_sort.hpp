#pragma once

#include <span>

#include "support/maths/sorts.hpp"

namespace fravel::flatfin {

/// Sorts the values in ascending order.
inline void trishell(std::span<float> values) {
    support::trishr(values);
}

/// Sorts the keys in ascending order and makes the same exchanges in three companions, which are
/// as long. Equal keys do not keep their order.
inline void trishell4(std::span<float> keys, std::span<float> first, std::span<float> second,
                      std::span<float> third) {
    support::trishx(keys, first, second, third);
}

}  // namespace fravel::flatfin
