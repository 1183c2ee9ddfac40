// The collision test without bounds: every cell under the holder is looked at. `Detector` must
// agree with it exactly.
#pragma once

#include <algorithm>
#include <optional>

#include "programs/holder/collision/detector.hpp"

namespace fravel::holder {

// Keeps references, so both grids must outlive it. The statistics add up over the calls of
// test_location.
class PlainScan {
public:
    PlainScan(const Grid& part, const Grid& holder, std::optional<double> reference_radius)
        : part_(part), holder_(holder), reference_radius_(reference_radius) {}

    // A hit in the coarse grids proves nothing yet, so the fine ones decide. Both grids passed in
    // must therefore have a `finer`.
    Verdict test_location(Vec3 point) {
        if (!collides(part_, holder_, point)) return Verdict::coarse_free;
        if (!collides(*part_.finer, *holder_.finer, point)) return Verdict::free;
        ++statistics_.colliding;
        return Verdict::colliding;
    }

    [[nodiscard]] const Statistics& statistics() const { return statistics_; }

private:
    bool collides(const Grid& part, const Grid& holder, Vec3d point) {
        // Column 0 of the holder lies on column i0 of the part, which is negative when the holder
        // overhangs the edge.
        const int i0 = part.column_of(point.x - holder.rmax);
        const int j0 = part.row_of(point.y - holder.rmax);
        // The limit part.nx keeps i inside the part, and i0 + holder.nx keeps i - i0 inside the
        // holder.
        const int i1 = std::min({part.column_of(point.x + holder.rmax), part.nx, i0 + holder.nx});
        const int j1 = std::min({part.row_of(point.y + holder.rmax), part.ny, j0 + holder.ny});
        const double lowest = point.z + holder.zlow;

        bool found = false;
        for (int i = std::max(i0, 0); i < i1; ++i) {
            for (int j = std::max(j0, 0); j < j1; ++j) {
                const double height = part.at(i, j);
                if (height < lowest) continue;
                const double underside = holder.at(i - i0, j - j0) + point.z;
                // Equal heights touch, and touching counts as a collision.
                if (height < underside) continue;
                // One hit settles the coarse pass. The fine pass goes on, as a later cell may be
                // deeper or touch the reference region.
                if (part.finer) return true;

                found = true;
                statistics_.max_depth = std::max(statistics_.max_depth, height - underside);
                if (reference_radius_ && !statistics_.reference_touched) {
                    statistics_.reference_touched =
                        distance_squared(point.xy(), part.centre_of(i, j)) <=
                        *reference_radius_ * *reference_radius_;
                }
            }
        }
        return found;
    }

    const Grid& part_;
    const Grid& holder_;
    std::optional<double> reference_radius_;
    Statistics statistics_;
};

}  // namespace fravel::holder
