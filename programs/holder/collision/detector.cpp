#include "programs/holder/collision/detector.hpp"

#include <algorithm>
#include <bit>

namespace fravel::holder {
namespace {

/// The holder grid laid on the part grid: its cell (0, 0) lies on the lattice point nearest to its
/// own corner.
class Footprint {
public:
    Footprint(GridLevel& level, Vec3d point)
        : level_(level),
          z_(point.z),
          first_column_(level.part.column_of(point.x - level.holder.rmax)),
          first_row_(level.part.row_of(point.y - level.holder.rmax)),
          window_{
              covered(first_column_, level.part.column_of(point.x + level.holder.rmax),
                      level.part.nx),
              covered(first_row_, level.part.row_of(point.y + level.holder.rmax), level.part.ny)} {}

    /// Hands `goal.take` the colliding part cells with their depths, until `goal.reached`. Blocks
    /// are left out when `goal.wants` none of their cells even at the greatest depth possible.
    template <class Goal>
    void search(Goal& goal) {
        if (window_.columns.empty() || window_.rows.empty()) return;

        // Mostly a Point collides where the one before it did, and then few blocks are wanted.
        const CellBlock suspects = level_.last_contact;
        search_cells({suspects.columns.within(window_.columns), suspects.rows.within(window_.rows)},
                     goal);
        if (!goal.reached()) search_blocks(window_, level_.top_level, goal);
    }

private:
    [[nodiscard]] CellRange covered(int first, int end, int part_cells) const {
        return CellRange{first, std::min(end, first + level_.holder.nx) - 1}.within(
            {0, part_cells - 1});
    }

    static CellRange cells_of(int block, int level) {
        return {block << level, ((block + 1) << level) - 1};
    }

    template <class Goal>
    void search_blocks(CellBlock area, int level, Goal& goal) {
        for (int i = area.columns.first >> level; i <= area.columns.last >> level; ++i) {
            for (int j = area.rows.first >> level; j <= area.rows.last >> level; ++j) {
                const float highest = level_.maxima.highest(level, i, j);
                if (highest < z_ + level_.holder.zlow) continue;

                const CellBlock cells{area.columns.within(cells_of(i, level)),
                                      area.rows.within(cells_of(j, level))};
                const double greatest_depth = highest - (lowest_holder_over(cells) + z_);
                if (greatest_depth < 0 || !goal.wants(cells, greatest_depth)) continue;

                if (level == BlockMaxima::lowest_level) {
                    search_cells(cells, goal);
                } else {
                    search_blocks(cells, level - 1, goal);
                }
                if (goal.reached()) return;
            }
        }
    }

    template <class Goal>
    void search_cells(CellBlock cells, Goal& goal) {
        double deepest = -1;
        for (int i = cells.columns.first; i <= cells.columns.last; ++i) {
            for (int j = cells.rows.first; j <= cells.rows.last; ++j) {
                const double underside = level_.holder.at(i - first_column_, j - first_row_) + z_;
                const double depth = level_.part.at(i, j) - underside;
                if (depth < 0) continue;

                goal.take(i, j, depth);
                if (depth <= deepest) continue;
                deepest = depth;
                level_.last_contact = {{i - 1, i + 1}, {j - 1, j + 1}};
            }
        }
    }

    [[nodiscard]] float lowest_holder_over(CellBlock cells) const {
        return level_.floor.lowest(
            {cells.columns.shifted(-first_column_), cells.rows.shifted(-first_row_)});
    }

    GridLevel& level_;
    double z_;
    int first_column_;
    int first_row_;
    CellBlock window_;  ///< The part cells under the holder grid.
};

/// The goal on the coarse grids: one colliding cell.
struct AnyCollision {
    bool found = false;

    [[nodiscard]] static bool wants(CellBlock /*cells*/, double /*depth*/) { return true; }
    [[nodiscard]] bool reached() const { return found; }
    void take(int /*i*/, int /*j*/, double /*depth*/) { found = true; }
};

/// The goal on the fine grids: one colliding cell, and all that change the statistics.
struct DeepestCollision {
    const Grid& part;
    Vec2d axis;
    std::optional<double> reference_radius;
    Statistics& statistics;
    bool found = false;

    [[nodiscard]] bool wants(CellBlock cells, double depth) const {
        return !found || depth > statistics.max_depth || is_news_for_reference_region(cells);
    }

    [[nodiscard]] static bool reached() { return false; }

    void take(int i, int j, double depth) {
        found = true;
        statistics.max_depth = std::max(statistics.max_depth, depth);
        check_reference_region(i, j);
    }

    /// Marks the reference region as touched when this colliding cell lies in it.
    void check_reference_region(int i, int j) {
        if (is_news_for_reference_region({{i, i}, {j, j}})) statistics.reference_touched = true;
    }

    /// Whether the region is still untouched, and the centre of one of the cells may lie in it.
    [[nodiscard]] bool is_news_for_reference_region(CellBlock cells) const {
        if (!reference_radius || statistics.reference_touched) return false;
        const Vec2d low = part.centre_of(cells.columns.first, cells.rows.first);
        const Vec2d high = part.centre_of(cells.columns.last, cells.rows.last);
        const Vec2d nearest(std::clamp(axis.x, low.x, high.x), std::clamp(axis.y, low.y, high.y));
        return distance_squared(axis, nearest) <= *reference_radius * *reference_radius;
    }
};

/// The goal for a skipped Point: only cells that are deeper than any before.
struct GreaterDepth {
    double greatest = 0;

    [[nodiscard]] bool wants(CellBlock /*cells*/, double depth) const { return depth > greatest; }
    [[nodiscard]] static bool reached() { return false; }
    void take(int /*i*/, int /*j*/, double depth) { greatest = std::max(greatest, depth); }
};

}  // namespace

GridLevel::GridLevel(const Grid& part_grid, const Grid& holder_grid)
    : part(part_grid),
      holder(holder_grid),
      top_level(std::max(static_cast<int>(std::bit_width(static_cast<unsigned>(holder.nx - 1))),
                         BlockMaxima::lowest_level)),
      maxima(part, top_level),
      floor(holder) {}

Detector::Detector(const Grid& part, const Grid& holder, std::optional<double> reference_radius)
    : coarse_(part, holder),
      fine_(*part.finer, *holder.finer),
      reference_radius_(reference_radius) {}

Verdict Detector::test_location(Vec3 point) {
    AnyCollision coarse;
    Footprint(coarse_, point).search(coarse);
    if (!coarse.found) return Verdict::coarse_free;

    DeepestCollision fine{fine_.part, point.xy(), reference_radius_, statistics_};
    Footprint(fine_, point).search(fine);
    if (!fine.found) return Verdict::free;

    ++statistics_.colliding;
    return Verdict::colliding;
}

void Detector::measure_skipped(Vec3 point) {
    GreaterDepth depth{depth_to_clear()};
    Footprint(fine_, point).search(depth);
    skipped_depth_ = depth.greatest;
}

}  // namespace fravel::holder
