// A part that reaches where the lists of points end.
#pragma once

#include <string_view>

#include "foundation/space/vec.hpp"

namespace fravel::support {

/// Stops the run with a fatal error of `routine` at a point of a part that is not clear of the
/// separators' range, naming the entity ("Surface", "Limit curve"), its number, the coordinate
/// and the limit.
void require_clear_of_separators(std::string_view routine, std::string_view entity, int number,
                                 Vec3d point);

}  // namespace fravel::support
