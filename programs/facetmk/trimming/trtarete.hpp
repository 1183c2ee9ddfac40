#pragma once

#include "programs/facetmk/output/model.hpp"
#include "programs/facetmk/pass.hpp"
#include "programs/facetmk/settings.hpp"

namespace fravel::facetmk {

/// Writes a trimmed piece: one list for each cell of the grid that holds some of it, with the
/// closed contours of what it holds, and the limits as borders.
void trtarete(const Pass& pass, const Settings& settings, Model& model);

}  // namespace fravel::facetmk
