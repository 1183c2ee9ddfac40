// Plane faces need no sampling: their contours go to the model as they are.
#pragma once

#include "programs/facetmk/output/model.hpp"
#include "programs/facetmk/progress.hpp"
#include "programs/facetmk/settings.hpp"
#include "surface/handover/plane_file.hpp"

namespace fravel::facetmk {

/// Writes every face of the file. Throws `platform::IoError` when it is damaged.
void trtplan(surface::PlaneReader& file, const Settings& settings, Progress& progress,
             Model& model);

}  // namespace fravel::facetmk
