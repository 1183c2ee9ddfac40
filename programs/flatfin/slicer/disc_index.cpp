#include "programs/flatfin/slicer/disc_index.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <utility>

namespace fravel::flatfin {
namespace {

constexpr std::size_t discs_per_block = 16;

/// A rim is sought this much, squared, beyond the radius of its disc, so that it meets the
/// abscissa at its end.
constexpr double rim_allowance = 4e-6;

/// The height of a disc's rim at a distance `aside` from its centre.
double rim_at(double centre, double radius, double aside) {
    return centre + std::sqrt(radius * radius - aside * aside + rim_allowance);
}

}  // namespace

void DiscIndex::Bounds::include(const Bounds& other) {
    least_u = std::min(least_u, other.least_u);
    greatest_u = std::max(greatest_u, other.greatest_u);
    lowest_centre = std::min(lowest_centre, other.lowest_centre);
    highest_centre = std::max(highest_centre, other.highest_centre);
    least_radius = std::min(least_radius, other.least_radius);
    greatest_radius = std::max(greatest_radius, other.greatest_radius);
}

void DiscIndex::Bounds::include(const Disc& disc) {
    include({.least_u = disc.centre.x,
             .greatest_u = disc.centre.x,
             .lowest_centre = disc.centre.y,
             .highest_centre = disc.centre.y,
             .least_radius = std::max(disc.radius, 0.0),
             .greatest_radius = disc.radius});
}

// Each bound is computed as the rim itself is, from values that are no smaller (or no greater), so
// it holds to the last bit.
bool DiscIndex::Bounds::may_raise(double u, double height, double ceiling) const {
    const double nearest = u < least_u ? least_u - u : (u > greatest_u ? u - greatest_u : 0);
    if (nearest > greatest_radius) return false;
    if (rim_at(highest_centre, greatest_radius, nearest) <= height) return false;
    const double farthest = std::max(std::abs(least_u - u), std::abs(greatest_u - u));
    return !(rim_at(lowest_centre, least_radius, farthest) >= ceiling);
}

/// Where a search stands.
struct DiscIndex::Search {
    Vec2d point;
    double ceiling;
    bool ended = false;
};

DiscIndex::DiscIndex(std::vector<Disc> discs) : discs_(std::move(discs)) {
    std::ranges::stable_sort(discs_, std::greater(), &Disc::top);

    std::vector<Bounds>& blocks =
        levels_.emplace_back((discs_.size() + discs_per_block - 1) / discs_per_block);
    for (std::size_t i = 0; i < discs_.size(); ++i) blocks[i / discs_per_block].include(discs_[i]);
    while (levels_.back().size() > 1) {
        const std::vector<Bounds>& below = levels_.back();
        std::vector<Bounds> above((below.size() + 1) / 2);
        for (std::size_t i = 0; i < below.size(); ++i) above[i / 2].include(below[i]);
        levels_.push_back(std::move(above));
    }
}

Vec2d DiscIndex::hautdisq(Vec2d point, double ceiling) const {
    Search search{point, ceiling};
    if (!discs_.empty()) this->search(search, levels_.size() - 1, 0);
    return search.point;
}

void DiscIndex::search(Search& search, std::size_t level, std::size_t block) const {
    const std::size_t first = (block * discs_per_block) << level;
    if (first >= discs_.size()) return;
    // Tops descend: when this one lies below the height, so do all that follow.
    if (discs_[first].top() < search.point.y) {
        search.ended = true;
        return;
    }
    if (!levels_[level][block].may_raise(search.point.x, search.point.y, search.ceiling)) return;
    if (level > 0) {
        this->search(search, level - 1, 2 * block);
        if (!search.ended) this->search(search, level - 1, 2 * block + 1);
        return;
    }

    const std::size_t end = std::min(first + discs_per_block, discs_.size());
    for (const Disc& disc : std::span(discs_).subspan(first, end - first)) {
        if (disc.top() < search.point.y) {
            search.ended = true;
            return;
        }
        const double aside = disc.centre.x - search.point.x;
        if (std::abs(aside) > disc.radius) continue;
        const double w = rim_at(disc.centre.y, disc.radius, aside);
        if (w > search.point.y && w < search.ceiling) search.point.y = w;
    }
}

}  // namespace fravel::flatfin
