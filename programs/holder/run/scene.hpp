// The holder and the part of a job as grids. Each step fails the run when its input is of no use.
#pragma once

#include "foundation/space/box.hpp"
#include "programs/holder/grids/grid.hpp"
#include "programs/holder/run/job.hpp"
#include "support/base/basesurf.hpp"

namespace fravel::holder {

/// Makes the toolpath's axes the calculation frame.
void define_frame(const Job& job);

/// The distance that the holder must keep from the part's surfaces.
[[nodiscard]] double total_clearance(const Job& job, support::SurfaceBase& base);

[[nodiscard]] Grid build_holder_grids(const Job& job, const Holder& holder, double clearance);

/// The box around all active entities.
[[nodiscard]] Box measure_part(const Job& job, support::SurfaceBase& base);

[[nodiscard]] Grid build_part_grids(const Job& job, support::SurfaceBase& base, const Box& box);

}  // namespace fravel::holder
