// Whether the holder meets the part at one Point. docs/holder.md explains the method.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "programs/holder/collision/bounds.hpp"
#include "programs/holder/grids/grid.hpp"

namespace fravel::holder {

enum class Verdict {
    coarse_free,  ///< So far from the part that the Points around it are free as well.
    free,
    colliding,
};

/// What the colliding Points of a run add up to.
struct Statistics {
    std::int64_t colliding = 0;
    double max_depth = 0;  ///< The most by which the part rises above the holder's underside.
    bool reference_touched = false;

    friend bool operator==(const Statistics&, const Statistics&) = default;
};

/// A part grid and the holder grid of the same step, with the bounds on both.
struct GridLevel {
    GridLevel(const Grid& part_grid, const Grid& holder_grid);

    const Grid& part;
    const Grid& holder;
    int top_level;  ///< The blocks of this level are as wide as the holder grid, or wider.
    BlockMaxima maxima;
    HolderFloor floor;
    CellBlock last_contact;  ///< Around the part cell that collided last: where a search begins.
};

/// Tests Points against two filled grid pairs, which must outlive it.
class Detector {
public:
    /// A collision within `reference_radius` of the tool axis touches the reference region.
    Detector(const Grid& part, const Grid& holder, std::optional<double> reference_radius);

    /// Tests on the coarse grids and, when they collide, on the fine ones, which alone count for
    /// the statistics.
    [[nodiscard]] Verdict test_location(Vec3 point);

    /// Measures a Point that counts as free untested. It keeps the clearance, but may lie within
    /// the fine grids' margin, and with a longer tool other Points are skipped and it may be
    /// tested.
    void measure_skipped(Vec3 point);

    [[nodiscard]] const Statistics& statistics() const { return statistics_; }

    /// The greatest depth of any Point, tested or skipped.
    [[nodiscard]] double depth_to_clear() const {
        return std::max(statistics_.max_depth, skipped_depth_);
    }

private:
    GridLevel coarse_;
    GridLevel fine_;
    std::optional<double> reference_radius_;
    Statistics statistics_;
    double skipped_depth_ = 0;
};

}  // namespace fravel::holder
