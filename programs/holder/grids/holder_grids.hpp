// The holder, grown by the clearance, as a pair of grids centred on the tool axis: the height of
// its underside above the cutter location in each cell.
#pragma once

#include <optional>
#include <vector>

#include "programs/holder/files/gethold.hpp"
#include "programs/holder/grids/grid.hpp"

namespace fravel::holder {

/// How much further than the clearance each grid's holder is grown, in tolerances. The margins pay
/// for rounding to the lattice and, on the coarse grid, for the Points that go untested.
inline constexpr double fine_margin = 1;
inline constexpr double coarse_margin = 6;

struct HolderPlacement {
    double base_height = 0;  ///< Of the profile's first point above the cutter location.
    double clearance = 0;    ///< To be kept between holder and part.
};

/// The underside of a profile that is grown by a distance.
class GrownProfile {
public:
    /// Nothing when the profile has fewer than two different points.
    [[nodiscard]] static std::optional<GrownProfile> create(Profile profile, double distance);

    /// The lowest height at that radius; nothing beside the holder.
    [[nodiscard]] std::optional<double> height_at(double radius) const;

    /// How far from the axis a grid must reach.
    [[nodiscard]] double reach() const;

private:
    GrownProfile(Profile profile, std::vector<Vec2d> mitred, double distance);

    [[nodiscard]] double mitred_height_at(double radius) const;
    [[nodiscard]] double rounded_height_at(double radius) const;

    Profile profile_;
    std::vector<Vec2d> mitred_;
    double distance_;
};

/// Each point moved outward and downward by `distance`, corners mitred. Consecutive points must
/// differ; nothing when there are fewer than two.
[[nodiscard]] std::optional<std::vector<Vec2d>> offset_profile(const Profile& profile,
                                                               double distance);

/// Lowers each cell of a grid around the axis to the lowest of its samples, `tolerance` apart.
void fill_holder_grid(Grid& grid, const GrownProfile& underside, double base_height,
                      float tolerance);

/// The coarse grid with its fine twin. Nothing when the profile gives no holder.
[[nodiscard]] std::optional<Grid> create_holder_grids(const Profile& profile,
                                                      HolderPlacement placement, float tolerance);

}  // namespace fravel::holder
