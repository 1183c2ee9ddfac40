/*
 * Prepares what the detector compares: the calculation frame, the clearance, and the holder and
 * the part as grids. define_frame comes first, since the part is measured and sliced in that
 * frame. The clearance goes into the holder's grids alone, and the part's grids keep to the bare
 * surfaces. Reads of the surface base go through from_base, which turns its exceptions into
 * failures of the run.
 */
#include "programs/holder/run/scene.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "foundation/frames/reperes.hpp"
#include "foundation/names/crenom.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text_file.hpp"
#include "programs/holder/grids/holder_grids.hpp"
#include "programs/holder/grids/part_grids.hpp"
#include "programs/holder/part/crepiece.hpp"
#include "programs/holder/part/faces.hpp"
#include "programs/holder/run/failure.hpp"
#include "support/run/require.hpp"

namespace fravel::holder {
namespace {

/// What `read` yields from the base; a base that is missing or damaged fails the run.
template <class Read>
auto from_base(const Job& job, support::SurfaceBase& base, Read read) {
    // Covers both the opening and whatever the callback throws while it reads, so the callbacks
    // need no error handling of their own.
    try {
        support::require_ok(base.gbouv(), "basepart.bas", "open");
        return read();
    } catch (const platform::IoError& error) {
        fail(job.toolpath, unreadable_base, error.what());
    } catch (const PartOutOfReach& far) {
        fail(job.toolpath, part_out_of_reach, far.place);
    }
}

/// Whether the calculation frame squashes the part, which then would be in nobody's way.
bool frame_is_flat(float scale) {
    constexpr double negligible_volume = 1e-9;
    const auto image = [scale](Vec3 axis) {
        // Dividing by the scale makes the test independent of it: at scale 0.001 a sound frame
        // would otherwise span a volume of only 1e-9. The absolute value below lets mirrored
        // frames pass.
        return Vec3d(foundation::rep_vector_to_calc(foundation::FRAME_CAD, axis).value_or(Vec3())) /
               scale;
    };
    return std::abs(dot(cross(image({1, 0, 0}), image({0, 1, 0})), image({0, 0, 1}))) <
           negligible_volume;
}

/// `gbmxf7` passes over a surface without display polylines, whose faces are checked all the same.
float largest_allowance(support::SurfaceBase& base) {
    constexpr std::string_view entities = "basepart.bas";
    // Starts at zero or above, so negative allowances never reduce the clearance.
    float largest = std::max(base.gbmxf7().max, 0.0F);
    const int last = support::require_ok(base.last_record(), entities, "read");
    for (int record = support::first_entity_record; record <= last; ++record) {
        const auto entity = support::require_ok(base.gblirec(record), entities, "read");
        if (!is_checked(entity)) continue;
        // Returned at once for total_clearance to refuse. In std::max a NaN as second argument
        // would simply be dropped.
        if (!is_plausible(entity.allowance())) return entity.allowance();
        largest = std::max(largest, entity.allowance());
    }
    return largest;
}

}  // namespace

void define_frame(const Job& job) {
    const std::string name = foundation::crenom_path(job.toolpath, ".mul");
    // Opened only to tell a missing file from one that yields no usable frame, which is a
    // different failure.
    if (!platform::TextReader::open(name)) fail(job.toolpath, cannot_open_file, name);
    if (foundation::rep_define_file_scaled(foundation::FRAME_CALCUL, job.scale, name) != WF_OK ||
        frame_is_flat(job.scale)) {
        fail(job.toolpath, cannot_define_frame, std::to_string(job.toolpath));
    }
}

double total_clearance(const Job& job, support::SurfaceBase& base) {
    const float allowance = from_base(job, base, [&] { return largest_allowance(base); });
    if (!is_plausible(allowance)) fail(job.toolpath, unreadable_base, "absurd allowance");
    // Only the allowance from the base still needs scaling. At scale 2, an allowance of 0.5 there,
    // -0.2 in the job and a stock allowance of 0.3 give 1 + 0 + 0.3 = 1.3.
    return job.scale_in(allowance) + std::max(job.allowance, 0.0F) + job.stock_allowance;
}

Grid build_holder_grids(const Job& job, const Holder& holder, double clearance) {
    // The effective length counts from the cutter's tip, the base height from one corner radius
    // above it: 60 with a corner of 5 gives 55.
    const HolderPlacement placement{.base_height = double{job.effective_length} - job.corner_radius,
                                    .clearance = clearance};
    std::optional<Grid> grids = create_holder_grids(holder.profile, placement, job.tolerance);
    if (!grids) fail(job.toolpath, no_holder_grids);
    return std::move(*grids);
}

Box measure_part(const Job& job, support::SurfaceBase& base) {
    const Box box = from_base(job, base, [&] { return base.gbenc(support::BoxFilter::all); });
    if (box.empty()) fail(job.toolpath, no_faces);
    return box;
}

Grid build_part_grids(const Job& job, support::SurfaceBase& base, const Box& box) {
    std::optional<Grid> grids = create_part_grids(box.xy(), job.tolerance);
    if (!grids) fail(job.toolpath, no_part_grids);

    const double slice_step = 2.0 * job.tolerance;
    const int faces = from_base(job, base, [&] { return crepiece(base, *grids, slice_step); });
    // A box that is not empty does not prove that there are faces to check, so their number is
    // tested as well.
    if (faces == 0) fail(job.toolpath, no_faces);
    return std::move(*grids);
}

}  // namespace fravel::holder
