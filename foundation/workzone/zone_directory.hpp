// The directory in which the work-zone file and the journals lie.
#pragma once

#include <string>
#include <string_view>

namespace fravel::foundation {

/// The override when one is set, else the environment's FRVZONE, else ".".
[[nodiscard]] std::string jrn_get_zone_dir();

/// Sets the override, for every later access that finds no file kept open.
void jrn_set_zone_dir(std::string_view directory);

/// Clears the override.
void jrn_reset_zone_dir();

/// Whether an override is set.
[[nodiscard]] bool jrn_zone_dir_overridden();

}  // namespace fravel::foundation
