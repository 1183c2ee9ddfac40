#pragma once

#include <span>

namespace fravel::flatfin {

/// Sorts the values in ascending order.
void trishell(std::span<float> values);

/// Sorts the keys in ascending order and makes the same exchanges in three companions, which are
/// as long. Equal keys do not keep their order.
void trishell4(std::span<float> keys, std::span<float> first, std::span<float> second,
               std::span<float> third);

}  // namespace fravel::flatfin
