#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::support {

struct HopPath {
    std::vector<std::size_t> points;  ///< Their numbers, from the first point to the last.
    double length = 0;
};

/// The shortest chain of hops from the first point to the last, seen from above. The longest hop
/// allowed grows from `first_limit` to `last_limit`, in steps of a quarter of the way (0.2 at
/// least), until there is a chain. More than 300 points stop the program.
[[nodiscard]] std::optional<HopPath> chemin(double first_limit, double last_limit,
                                            std::span<const Vec3> points);

}  // namespace fravel::support
