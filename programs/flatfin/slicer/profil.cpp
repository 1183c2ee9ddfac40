#include "programs/flatfin/slicer/profil.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "programs/flatfin/slicer/disc_index.hpp"
#include "programs/flatfin/slicer/geometry.hpp"

namespace fravel::flatfin {
namespace {

constexpr double longest_step = 0.1;
constexpr double finest_interval = 0.01;

/// Makes every segment run towards greater abscissae.
void ordseg(std::span<LevelSegment> segments) {
    for (LevelSegment& segment : segments) {
        if (segment.to.x < segment.from.x) std::swap(segment.from, segment.to);
    }
}

/// The ordinate of an ordered segment at `u`. Its higher end counts a little beyond itself.
std::optional<double> ordinate_at(const LevelSegment& segment, double u) {
    constexpr double overhang = 0.001;
    const auto [left, right] = segment;
    if (u < left.x - overhang || u > right.x + overhang) return std::nullopt;
    if (u < left.x) return left.y >= right.y ? std::optional(left.y) : std::nullopt;
    if (u > right.x) return right.y > left.y ? std::optional(right.y) : std::nullopt;
    if (right.x - left.x < overhang) return std::max(left.y, right.y);
    return left.y + (u - left.x) * (right.y - left.y) / (right.x - left.x);
}

/// The point raised to the highest segment that passes above it and below `ceiling`.
Vec2d hautseg(std::span<const LevelSegment> segments, Vec2d point, double ceiling) {
    for (const LevelSegment& segment : segments) {
        const std::optional<double> w = ordinate_at(segment, point.x);
        if (w && *w > point.y && *w < ceiling) point.y = *w;
    }
    return point;
}

/// Whether the boundary bends or jumps between the last point of the profile and `end`.
bool needs_refining(std::span<const Vec2d> profile, Vec2d middle, Vec2d end) {
    constexpr double straight_cosine = 0.99;
    const Vec2d start = profile.back();
    if (d2lig(start, end, middle) > 1e-6) return true;
    if (cosvir(start, middle, end) < straight_cosine) return true;

    const double first_rise = std::abs(middle.y - start.y);
    const double second_rise = std::abs(end.y - middle.y);
    const auto [lesser, greater] = std::minmax(first_rise, second_rise);
    const double way = end.x - start.x + lesser + greater;
    if (way > 1.0 || (greater >= 0.02 && lesser < 0.8 * greater)) return true;

    const bool heading_is_known = profile.size() > 2 && way > 0.1;
    return heading_is_known && cosvir(profile[profile.size() - 2], start, middle) < straight_cosine;
}

class Walk {
public:
    Walk(std::span<const LevelSegment> segments, const DiscIndex& discs, Vec2d low, Vec2d high)
        : segments_(segments), discs_(discs), low_(low), high_(high) {}

    std::vector<Vec2d> run() {
        profile_ = {boundary_at(low_.x)};
        for (double step = longest_step; profile_.back().x < high_.x - finest_interval;) {
            const double last_width = advance(std::min(profile_.back().x + step, high_.x));
            step = std::min(2 * last_width + finest_interval, longest_step);
        }
        return profile_;
    }

private:
    [[nodiscard]] Vec2d boundary_at(double u) const {
        return discs_.hautdisq(hautseg(segments_, {u, low_.y}, high_.y), high_.y);
    }

    /// Goes towards `u`, halving the interval where it is not straight. Only the half put off last
    /// is remembered, so `u` may not be reached. Returns the width of the last interval taken.
    double advance(double u) {
        Vec2d end = boundary_at(u);
        std::optional<Vec2d> put_off;
        for (;;) {
            const double width = end.x - profile_.back().x;
            const Vec2d middle = boundary_at(end.x - width / 2);
            if (width > finest_interval && needs_refining(profile_, middle, end)) {
                put_off = std::exchange(end, middle);
                continue;
            }
            profile_.insert(profile_.end(), {middle, end});
            if (!put_off) return width;
            end = *put_off;
            put_off.reset();
        }
    }

    std::span<const LevelSegment> segments_;
    const DiscIndex& discs_;
    Vec2d low_;
    Vec2d high_;
    std::vector<Vec2d> profile_;
};

double heading(Vec2d from, Vec2d to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

/// How far the profile runs straight from its first point: the index of the point to keep next.
std::size_t straight_reach(std::span<const Vec2d> points) {
    constexpr double sharpest_turn = 0.15;
    constexpr double longest_loose_run = 2.0;
    constexpr std::size_t most_checked = 100;
    constexpr std::size_t usually_checked = 20;

    double way = support::axis_distance(points[0], points[1]);
    std::size_t first_checked = 1;
    double settled_deviation = 0;
    double deviation = 0;
    for (std::size_t end = 2; end < points.size(); ++end) {
        const Vec2d corner = points[end - 1];
        const double turn = heading(corner, points[end]) - heading(points[end - 2], corner);
        if (end - first_checked > most_checked || std::abs(turn) > sharpest_turn) return end - 1;

        // Points that have lain on the line for long need no further check.
        if (end - first_checked > usually_checked && deviation < 1e-6) {
            settled_deviation += deviation;
            first_checked = end - 2;
        }
        way += support::axis_distance(corner, points[end]);
        const double tolerance_squared = way > longest_loose_run ? 0 : 4e-6;
        deviation = settled_deviation;
        for (std::size_t i = first_checked; i < end; ++i) {
            const double off_squared = d2lig(points[0], points[end], points[i]);
            if (off_squared > tolerance_squared) return end - 1;
            deviation += off_squared;
        }
    }
    return points.size() - 1;
}

}  // namespace

std::vector<Vec2d> profil(Obstacles obstacles, Vec2d low, Vec2d high) {
    if (high.x < low.x) return {};
    ordseg(obstacles.segments);
    const DiscIndex discs(std::move(obstacles.discs));
    return redprof(Walk(obstacles.segments, discs, low, high).run());
}

std::vector<Vec2d> redprof(std::span<const Vec2d> profile) {
    if (profile.empty()) return {};
    std::vector<Vec2d> kept{profile.front()};
    while (profile.size() > 1) {
        profile = profile.subspan(straight_reach(profile));
        kept.push_back(profile.front());
    }
    return kept;
}

}  // namespace fravel::flatfin
