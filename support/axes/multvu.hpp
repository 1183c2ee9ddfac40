#pragma once

#include "foundation/space/vec.hpp"

namespace fravel::support {

/// The two pairs of reals that follow the matrices in a tool frame file.
struct ViewPairs {
    Vec2 first;
    Vec2 second;
};

/// The pairs of outil<N>.mul times the zone's scale factor. When the file lacks a value, the rest
/// keep those of `pairs` and none is scaled.
[[nodiscard]] ViewPairs multvu(int toolpath, float scale, ViewPairs pairs = {});

}  // namespace fravel::support
