#include "programs/holder/grids/holder_grids.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace fravel::holder {
namespace {

constexpr double nowhere = std::numeric_limits<double>::infinity();

Vec2d unit_direction(Vec2d from, Vec2d to) {
    return (to - from) / distance(from, to);
}

/// Outward and downward, for a profile that runs from the axis outward and upward.
Vec2d outward(Vec2d direction) {
    return -turned_left(direction);
}

/// How far the corner of the offset lies beyond the end of the incoming side, per unit of offset.
double mitre(Vec2d incoming, Vec2d outgoing) {
    constexpr double folded_back = 1e-9;
    const double one_plus_cosine = 1 + dot(incoming, outgoing);
    return one_plus_cosine > folded_back ? cross(incoming, outgoing) / one_plus_cosine : 0;
}

/// The height at `radius` of the line through two points, unless that line is upright.
double line_height(Vec2d a, Vec2d b, double radius) {
    return a.x == b.x ? nowhere : a.y + (b.y - a.y) / (b.x - a.x) * (radius - a.x);
}

/// The lowest height at `radius` within `reach` of a point.
double lowest_near(Vec2d point, double reach, double radius) {
    const double aside = radius - point.x;
    return std::abs(aside) <= reach ? point.y - std::sqrt(reach * reach - aside * aside) : nowhere;
}

/// The lowest height at `radius` within `reach` of a side of the profile.
double lowest_near(Vec2d a, Vec2d b, double reach, double radius) {
    if (a.x > b.x) std::swap(a, b);
    if (radius < a.x - reach || radius > b.x + reach) return nowhere;

    const Vec2d down = reach * outward(unit_direction(a, b));
    const bool below_side = radius >= a.x + down.x && radius <= b.x + down.x;
    return std::min({lowest_near(a, reach, radius), lowest_near(b, reach, radius),
                     below_side ? line_height(a + down, b + down, radius) : nowhere});
}

/// A sample on the border of coarse cells counts for all of them. Given to one alone, it would
/// leave one side of the holder a tolerance short, which the skip radius does not allow for.
void lower_cells_at(Grid& grid, Vec3d sample, float tolerance) {
    if (grid.step == tolerance) {
        grid.SetMin(sample);
        return;
    }
    const double nudge = tolerance / 4;
    for (const double x : {-nudge, nudge}) {
        for (const double y : {-nudge, nudge}) grid.SetMin(sample + Vec3d(x, y, 0));
    }
}

std::optional<Grid> holder_grid(const Profile& profile, double base_height, double offset,
                                float step, float tolerance) {
    const std::optional<GrownProfile> underside = GrownProfile::create(profile, offset);
    if (!underside || underside->reach() <= 0) return std::nullopt;

    const auto rmax = static_cast<float>(underside->reach() + step);
    Grid grid({-rmax, -rmax}, {rmax, rmax}, step, no_holder);
    grid.rmax = rmax;
    fill_holder_grid(grid, *underside, base_height, tolerance);

    const float lowest = *std::ranges::min_element(grid.cells);
    if (lowest >= no_holder) return std::nullopt;
    grid.zlow = std::min(static_cast<float>(base_height - offset), lowest);
    return grid;
}

}  // namespace

std::optional<GrownProfile> GrownProfile::create(Profile profile, double distance) {
    profile.erase(std::unique(profile.begin(), profile.end()), profile.end());
    std::optional<std::vector<Vec2d>> mitred = offset_profile(profile, distance);
    if (!mitred) return std::nullopt;
    return GrownProfile(std::move(profile), std::move(*mitred), distance);
}

GrownProfile::GrownProfile(Profile profile, std::vector<Vec2d> mitred, double distance)
    : profile_(std::move(profile)), mitred_(std::move(mitred)), distance_(distance) {}

// The mitred offset alone stops short beside a profile that does not end upright, and folds over
// on short sides. The rounded one is never nearer to the profile than the distance.
std::optional<double> GrownProfile::height_at(double radius) const {
    const double height = std::min(mitred_height_at(radius), rounded_height_at(radius));
    return height < no_holder ? std::optional(height) : std::nullopt;
}

double GrownProfile::reach() const {
    double reach = mitred_.back().x;
    for (const Vec2 point : profile_) reach = std::max(reach, std::abs(point.x) + distance_);
    return reach;
}

double GrownProfile::mitred_height_at(double radius) const {
    for (std::size_t i = 1; i < mitred_.size(); ++i) {
        if (mitred_[i].x >= radius) return line_height(mitred_[i - 1], mitred_[i], radius);
    }
    return nowhere;
}

double GrownProfile::rounded_height_at(double radius) const {
    double lowest = nowhere;
    if (distance_ < 0) return lowest;
    for (std::size_t i = 1; i < profile_.size(); ++i) {
        // Turned about the axis, a point of negative radius is as far out as its mirror image.
        for (const double side : {radius, -radius}) {
            lowest = std::min(lowest, lowest_near(profile_[i - 1], profile_[i], distance_, side));
        }
    }
    return lowest;
}

std::optional<std::vector<Vec2d>> offset_profile(const Profile& profile, double distance) {
    if (profile.size() < 2) return std::nullopt;

    Vec2d incoming = unit_direction(profile[0], profile[1]);
    std::vector<Vec2d> offset{profile.front() + distance * outward(incoming)};
    for (std::size_t i = 1; i + 1 < profile.size(); ++i) {
        const Vec2d outgoing = unit_direction(profile[i], profile[i + 1]);
        offset.push_back(profile[i] +
                         distance * (outward(incoming) + mitre(incoming, outgoing) * incoming));
        incoming = outgoing;
    }
    offset.push_back(profile.back() + distance * outward(incoming));
    return offset;
}

void fill_holder_grid(Grid& grid, const GrownProfile& underside, double base_height,
                      float tolerance) {
    constexpr double deepest = -no_holder;
    const int samples = grid.nx * round_half_away(grid.step / tolerance);
    const auto coordinate = [&](int sample) { return grid.x0 + double{tolerance} * sample; };

    // The grid is its own mirror image in the diagonal, so each sample serves twice.
    for (int a = 0; a <= samples; ++a) {
        for (int b = 0; b <= a; ++b) {
            const Vec2d position(coordinate(a), coordinate(b));
            const double radius = length(position);
            if (radius > grid.rmax) continue;
            const std::optional<double> height = underside.height_at(radius);
            if (!height) continue;

            const double z = std::max(*height + base_height, deepest);
            lower_cells_at(grid, {position.x, position.y, z}, tolerance);
            lower_cells_at(grid, {position.y, position.x, z}, tolerance);
        }
    }
}

std::optional<Grid> create_holder_grids(const Profile& profile, HolderPlacement placement,
                                        float tolerance) {
    const auto grid_with = [&](double margin, float step) {
        return holder_grid(profile, placement.base_height, placement.clearance + margin * tolerance,
                           step, tolerance);
    };
    std::optional<Grid> fine = grid_with(fine_margin, tolerance);
    if (!fine) return std::nullopt;
    std::optional<Grid> coarse = grid_with(coarse_margin, coarse_cell_width * tolerance);
    if (coarse) coarse->finer = std::make_unique<Grid>(std::move(*fine));
    return coarse;
}

}  // namespace fravel::holder
