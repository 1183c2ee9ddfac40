// A point file: unformatted records of x, y, z, with a separator before each piece and after the
// last. Names may hold variables; a failure throws `platform::IoError`.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::edgechain {

/// Writes a list whose last entry is its closing separator. A piece that starts within 0.01 of the
/// end of the one before continues it, and a lone point after a separator is left out.
void ecpts(std::span<const Vec3> entries, std::string_view name);

/// The pieces of two points or more.
[[nodiscard]] std::vector<Polyline3> read_pieces(std::string_view name);

}  // namespace fravel::edgechain
