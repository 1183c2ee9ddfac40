#include "programs/flatfin/slicer/discs.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "programs/flatfin/failures.hpp"
#include "programs/flatfin/slicer/geometry.hpp"

namespace fravel::flatfin {
namespace {

/// The tool is taken this much larger than it is.
constexpr double clearance = 0.005;

/// Tens of metres of edge within one tool's reach: no part has that, but one in a distorted frame.
constexpr double most_samples = 4e6;

/// A tool at a level, and where points of the part matter to it.
struct Reach {
    ToolShape tool;
    double level;
    double corner_radius;  ///< With the clearance.
    Box2 window;
};

/// Sets a tool up for the samples around a window.
Reach inidisq(ToolShape tool, double level, const Box2& window) {
    return {tool, level, tool.corner_radius + clearance,
            widened(window, tool.total_radius() + clearance)};
}

/// Whether the tool passes beside a sample point at its full reach, not over its rounded corner.
bool at_full_reach(const Reach& reach, Vec3d sample) {
    const double above = sample.z - reach.level;
    return reach.tool.flat_radius > 0 ? above > clearance : above >= clearance;
}

/// Adds the disc of a sample point, unless the tool passes above it or is out of reach.
void adddisq(std::vector<Disc>& discs, const Reach& reach, Vec3d sample) {
    constexpr double relief = 0.01;
    const double above = sample.z - reach.level;
    if (!reach.window.contains(sample.xy()) || above <= -reach.tool.corner_radius) return;

    const double flat = reach.tool.flat_radius;
    const double corner = reach.corner_radius;
    if (at_full_reach(reach, sample)) {
        discs.push_back({sample.xy(), flat + corner});
    } else {
        const double rounded = std::sqrt(std::max(corner * corner - above * above, 0.0));
        discs.push_back({sample.xy(), std::max(flat, 0.0) + rounded - relief});
    }
}

/// The nearest and the farthest distance from a point to a band, in the frame of its line.
struct Distances {
    double nearest;
    double farthest;
};

Distances distances(Vec2d point, const SectionBand& band) {
    const Vec2d nearest{std::max({band.low.x - point.x, 0.0, point.x - band.high.x}),
                        std::max({band.low.y - point.y, 0.0, point.y - band.high.y})};
    const Vec2d farthest{std::max(std::abs(point.x - band.low.x), std::abs(point.x - band.high.x)),
                         std::max(std::abs(point.y - band.low.y), std::abs(point.y - band.high.y))};
    return {length(nearest), length(farthest)};
}

/// The sample points of one edge of an outline, those from `first` to `last` of them.
struct Stretch {
    Segment3 edge;
    double intervals;
    std::int64_t first;
    std::int64_t last;

    [[nodiscard]] Vec3d sample(std::int64_t i) const {
        return lerp(edge.from, edge.to, static_cast<double>(i) / intervals);
    }
};

/// The part of a stretch where a condition holds that holds on a prefix or a suffix of it.
std::optional<Stretch> where(Stretch stretch, const std::function<bool(Vec3d)>& holds) {
    const bool at_first = holds(stretch.sample(stretch.first));
    const bool at_last = holds(stretch.sample(stretch.last));
    if (at_first == at_last) return at_first ? std::optional(stretch) : std::nullopt;

    std::int64_t inside = at_first ? stretch.first : stretch.last;
    std::int64_t outside = at_first ? stretch.last : stretch.first;
    while (std::abs(outside - inside) > 1) {
        const std::int64_t middle = inside + (outside - inside) / 2;
        (holds(stretch.sample(middle)) ? inside : outside) = middle;
    }
    (at_first ? stretch.last : stretch.first) = inside;
    return stretch;
}

/// The samples of a stretch that `adddisq` turns into discs. Along an edge each coordinate of the
/// samples moves one way, so each of its conditions holds on a prefix or a suffix.
std::optional<Stretch> giving_discs(const Reach& reach, Stretch stretch) {
    const Box2& window = reach.window;
    const std::array<std::function<bool(Vec3d)>, 5> conditions{
        [&](Vec3d s) { return s.x >= window.x.min; },
        [&](Vec3d s) { return s.x <= window.x.max; },
        [&](Vec3d s) { return s.y >= window.y.min; },
        [&](Vec3d s) { return s.y <= window.y.max; },
        [&](Vec3d s) { return s.z - reach.level > -reach.tool.corner_radius; },
    };
    std::optional<Stretch> kept = stretch;
    for (const auto& holds : conditions) {
        if (kept) kept = where(*kept, holds);
    }
    return kept;
}

/// Gathers the discs of the outlines for one section.
///
/// A disc counts only where its rim passes through the band: the profile takes no height from a
/// disc that lies wholly beside the band or holds all of it. Leaving such discs out changes no
/// profile, since the search at an abscissa stops at the first disc whose top lies below the height
/// found, and every later disc lies lower still. A tall edge then costs its few samples near the
/// band, not all those within the tool's reach.
class Sampler {
public:
    explicit Sampler(const SectionBand& band) : band_(band) {}

    /// Samples an edge of an outline. Only the stretch near the window is visited: an edge may be
    /// thousands of samples long.
    void sample_edge(const Reach& reach, Segment3 edge, double step) {
        const double intervals = std::trunc(dist3d(edge.from, edge.to) / step) + 1;
        double first = 0;
        double last = intervals;
        for (const std::size_t axis : {0, 1}) {
            const double advance = edge.direction()[axis] / intervals;
            if (advance == 0) continue;
            const Interval range = axis == 0 ? reach.window.x : reach.window.y;
            const double at_min = (double{range.min} - edge.from[axis]) / advance;
            const double at_max = (double{range.max} - edge.from[axis]) / advance;
            first = std::max(first, std::floor(std::min(at_min, at_max)));
            last = std::min(last, std::ceil(std::max(at_min, at_max)));
        }
        if (first > last) return;
        if (static_cast<double>(disc_count_) + last - first > most_samples) {
            fail(Failure::surface_base, "baseusib.bas: the outlines are absurdly high");
        }
        const std::optional<Stretch> stretch = giving_discs(
            reach,
            {edge, intervals, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last)});
        if (!stretch) return;
        disc_count_ += stretch->last - stretch->first + 1;
        sample_stretch(reach, *stretch);
    }

    [[nodiscard]] std::vector<Disc> discs() && { return std::move(discs_); }

private:
    /// Halves a stretch until each part either may matter to the band, and is sampled, or cannot.
    void sample_stretch(const Reach& reach, const Stretch& stretch) {
        constexpr std::int64_t fewest_halved = 32;
        if (!may_cross_band(reach, stretch)) return;
        if (stretch.last - stretch.first < fewest_halved) {
            for (std::int64_t i = stretch.first; i <= stretch.last; ++i) {
                adddisq(discs_, reach, stretch.sample(i));
            }
            return;
        }
        const std::int64_t middle = stretch.first + (stretch.last - stretch.first) / 2;
        sample_stretch(reach, {stretch.edge, stretch.intervals, stretch.first, middle});
        sample_stretch(reach, {stretch.edge, stretch.intervals, middle + 1, stretch.last});
    }

    /// False only when the rim of no disc of the stretch can pass through the band. The samples
    /// lie on a segment; the distance to the band changes no faster than the point, and the
    /// farthest distance is convex, so greatest at an end. A rim is sought a little beyond its
    /// radius, and the margin keeps the answer clear of rounding.
    [[nodiscard]] bool may_cross_band(const Reach& reach, const Stretch& stretch) const {
        constexpr double margin = 0.01;
        const Vec3d first = stretch.sample(stretch.first);
        const Vec3d last = stretch.sample(stretch.last);
        const Vec2d from = rotpt(first.xy(), band_.rotation);
        const Vec2d to = rotpt(last.xy(), band_.rotation);

        const double flat = reach.tool.flat_radius;
        const double widest = std::max(flat, 0.0) + reach.corner_radius;
        const double half_way = distance(from, to) / 2;
        if (distances(lerp(from, to, 0.5), band_).nearest - half_way > widest + margin) {
            return false;
        }
        const double full = flat + reach.corner_radius;
        return !(at_full_reach(reach, first) && at_full_reach(reach, last) &&
                 distances(from, band_).farthest < full - margin &&
                 distances(to, band_).farthest < full - margin);
    }

    const SectionBand& band_;
    std::vector<Disc> discs_;
    std::int64_t disc_count_ = 0;  ///< So far, those left out as of no use included.
};

}  // namespace

double pasout(ToolShape tool) {
    constexpr double scallop = 0.002;
    const auto ring = [](double radius) { return scallop * (2 * std::max(radius, 0.0) + scallop); };
    const double flat = tool.flat_radius;
    return 2 * std::sqrt(ring(flat > 0 ? flat : ring(tool.corner_radius + clearance)));
}

std::vector<Disc> secbor(const SlicerTables& tables, const Box2& window, const SectionBand& band,
                         double level) {
    Sampler sampler(band);
    for (auto number = tables.grid_patch_count + 1; number <= tables.patches.size(); ++number) {
        const Patch patch = lipav(tables, number);
        if (!recbox(patch.box, window)) continue;

        const Reach reach = inidisq(getout(tables.tools, patch.tool).shape, level, window);
        const double step = pasout(reach.tool);
        const std::span<const Vec3> nodes = tables.pool.list(patch.first, patch.row_length);
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            if (is_separator(nodes[i - 1]) || is_separator(nodes[i])) continue;
            if (recbox(box_of(nodes.subspan(i - 1, 2)).xy(), reach.window)) {
                sampler.sample_edge(reach, {nodes[i - 1], nodes[i]}, step);
            }
        }
    }
    return std::move(sampler).discs();
}

}  // namespace fravel::flatfin
