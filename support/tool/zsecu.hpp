// The safety height of a toolpath: record 41 of its journal, or the older file outil<N>.zma.
#pragma once

#include <optional>

namespace fravel::support {

/// The safety height, which the variants of a toolpath share. One found only in the file is copied
/// into the journal, with a warning.
[[nodiscard]] std::optional<float> zsecu(int toolpath);

/// Stores the safety height in the file and in the journal; false when the journal refuses it.
[[nodiscard]] bool eczsec(int toolpath, float height);

}  // namespace fravel::support
