// Stands in for the programs that sweep the tool over a part: x.res and y.res from known regions.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/space/vec.hpp"
#include "tests/kit/regions.hpp"

namespace fravel::kit {

/// A stretch of a sweep line over one region, from boundary to boundary.
struct FlatRun {
    Vec3d start;
    Vec3d end;
};

/// The runs on lines `step` apart, each of constant x (`axis` 0) or y (1). The lines ascend, and so
/// do the runs on each. No line lies on a round coordinate, where walls tend to be.
[[nodiscard]] std::vector<FlatRun> sweep(const std::vector<FlatRegion>& regions, std::size_t axis,
                                         double step);

/// The text of a sweep result file.
[[nodiscard]] std::string sweep_text(const std::vector<FlatRun>& runs);

/// Writes x.res and y.res into a work zone's directory.
void write_sweeps(const std::string& zone, const std::vector<FlatRegion>& regions, double step);

}  // namespace fravel::kit
