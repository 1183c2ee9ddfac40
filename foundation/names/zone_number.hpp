// The number that names a work zone's temporary directory.
#pragma once

#include <string>

#include "foundation/names/lookup.hpp"

namespace fravel::foundation {

/// The first line of the zone's `workzone.num`. A zone without that file gets the next number of
/// the installation's counter, the same for all the processes that ask at once. Failures are fatal.
[[nodiscard]] std::string zone_number(const Definitions& definitions);

}  // namespace fravel::foundation
