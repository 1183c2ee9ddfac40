// The second phase of the run: from the contours of each level to the result files.
#pragma once

#include "programs/flatfin/levels/calniv.hpp"

namespace fravel::flatfin {

/// Writes the boundaries, passes and rest material of every level, and deletes its level file.
void trtniv(FlatLevels levels);

}  // namespace fravel::flatfin
