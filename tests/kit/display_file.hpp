// visu.new, read as the front-end does.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::kit {

/// The polylines that have points, by the entity's record in the surface base. Throws unless every
/// entity is drawn once, between a start record and an end record.
[[nodiscard]] std::map<int, std::vector<Polyline3>> read_display(const std::string& name);

}  // namespace fravel::kit
