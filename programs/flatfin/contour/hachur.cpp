/*
 * Hatches the band within a given reach of the contours with lines of constant x and of constant
 * y. For each line the tree supplies the segments nearby, each gives one stretch of heights, and
 * the union of these is cut into pairs of ends. The second direction runs the same sweep on
 * contours with x and y exchanged, then exchanges its results back.
 */
#include "programs/flatfin/contour/hachur.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/io/list_directed.hpp"
#include "programs/flatfin/contour/box_tree.hpp"
#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"
#include "support/run/trterror.hpp"

namespace fravel::flatfin {
namespace {

/// The heights at which the vertical line at `x` lies within `reach` of a segment.
Interval band_crossing(Segment2 segment, double x, double reach) {
    // The band around a segment is a rectangle with a disc at each end. That shape is convex, so a
    // vertical line meets it in one interval, and it is enough to include every height found on
    // the outline.
    Interval heights;
    const auto left = decseg(Side::left, segment, reach);
    const auto right = decseg(Side::right, segment, reach);
    if (left && right) {
        const std::array outline{left->from, left->to, right->to, right->from, left->from};
        for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
            const Segment2 side = segment_of(outline, i);
            if (!box_around(side).x.contains(x)) continue;
            // An almost vertical side would divide by nearly zero, so its start is taken; its
            // other corner is the start of the next side.
            const double width = side.direction().x;
            heights.include(
                side.at(std::abs(width) < negligible ? 0 : (x - side.from.x) / width).y);
        }
    }
    for (const Vec2 end : {segment.from, segment.to}) {
        const double aside = std::abs(end.x - x);
        // This drops chords that barely touch the disc and keeps the root's argument positive.
        // With a reach of 0.5 and 0.3 aside, the half chord is 0.4.
        if (aside >= reach - 0.001) continue;
        const double half_chord = std::sqrt(reach * reach - aside * aside);
        heights.include(static_cast<float>(end.y - half_chord));
        heights.include(static_cast<float>(end.y + half_chord));
    }
    return heights;
}

/// The ends of the union, in order. Their number is odd where two stretches just touch.
std::vector<float> ends_of_union(std::vector<Interval> stretches) {
    constexpr double same_end = 0.001;
    std::ranges::sort(stretches, {}, &Interval::min);
    std::vector<float> ends;
    for (const Interval stretch : stretches) {
        // The stretches are sorted by their lower ends, so only the last one gathered can overlap
        // the next: 0 to 2, 1 to 3 and 5 to 6 give 0, 3, 5, 6.
        if (!ends.empty() && stretch.min < ends.back()) {
            ends.back() = std::max(ends.back(), stretch.max);
        } else {
            ends.insert(ends.end(), {stretch.min, stretch.max});
        }
    }
    std::vector<float> distinct;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        // Stretches 0 to 2 and 2 to 3 give 0, 2, 2, 3, of which 0, 2, 3 are left: an odd count,
        // which the caller takes as a sign to try again.
        if (i + 1 == ends.size() || ends[i + 1] - ends[i] >= same_end) distinct.push_back(ends[i]);
    }
    return distinct;
}

/// Hatches with lines of constant x.
class Sweep {
public:
    Sweep(std::span<const Vec2> contours, float reach, float step)
        : contours_(contours),
          segments_(BoxTree::of_segments(contours)),
          reach_(reach),
          step_(step) {}

    [[nodiscard]] std::vector<Segment2> across(Interval range) const {
        constexpr double inset = 0.02;
        constexpr std::int64_t lines_per_report = 10000;
        // The inset keeps the outermost lines from merely grazing the band.
        const double first = range.min - reach_ + inset;
        const double last = range.max + reach_ - inset;
        // For a range of 0 to 10, a reach of 1 and a step of 0.5 this is 12.46 / 0.5, cut to 24
        // lines, the last at 10.52.
        const auto count = static_cast<std::int64_t>((last - first + step_) / step_);
        std::vector<Segment2> stretches;
        for (std::int64_t line = 0; line < count; ++line) {
            if ((line + 1) % lines_per_report == 0) {
                platform::console_list(" Calculation in progress ...");
            }
            // Computed from the line's number, so that rounding errors do not add up over many
            // steps.
            const double x = first + static_cast<double>(line) * step_;
            const std::vector<float> ends = paired_ends_near(x);
            for (std::size_t i = 0; i < ends.size(); i += 2) {
                // The ends may come from a line moved slightly aside, but the stretch is placed at
                // the regular x.
                stretches.push_back({{x, ends[i]}, {x, ends[i + 1]}});
            }
        }
        return stretches;
    }

private:
    /// When the ends do not pair up, the line is moved a little, then the reach is widened.
    [[nodiscard]] std::vector<float> paired_ends_near(double x) const {
        constexpr double farthest_shift = 0.1;
        for (const double reach : {reach_, reach_ + 0.01}) {
            // With a step of 0.08 the shifts are 0, 0.04 and 0.08; with 0.5 only the line itself
            // is tried. No ends at all count as even, so a line that meets nothing returns at
            // once.
            for (int shifts = 0; shifts * step_ / 2 <= farthest_shift; ++shifts) {
                std::vector<float> ends =
                    ends_of_union(stretches_at(x + shifts * step_ / 2, reach));
                if (ends.size() % 2 == 0) return ends;
            }
        }
        // A line that never pairs up is left without hatching.
        return {};
    }

    [[nodiscard]] std::vector<Interval> stretches_at(double x, double reach) const {
        constexpr double shortest = 0.05;
        std::vector<Interval> stretches;
        segments_.for_each_in(vertical_strip(x, reach), [&](std::size_t number) {
            const Interval stretch = band_crossing(segment_of(contours_, number), x, reach);
            if (stretch.size() > shortest) stretches.push_back(stretch);
        });
        return stretches;
    }

    std::span<const Vec2> contours_;
    BoxTree segments_;
    double reach_;
    double step_;
};

// Applied twice it gives the entry back, so it serves for both directions. Separators pass
// unchanged and still divide the contours.
Vec2 transposed(Vec2 entry) {
    return is_separator(entry) ? entry : Vec2{entry.y, entry.x};
}

}  // namespace

Hatching hachur(std::span<const Vec2> contours, const Box2& box, float reach, float step) {
    constexpr float least_step = 0.001F;
    support::set_program_id("@(#)ch_offs\t1.1 3/26/99");
    // Written as a negation so that a step that is not a number is refused as well.
    if (box.empty() || !(step >= least_step)) return {};

    PointList mirrored(contours.size());
    std::ranges::transform(contours, mirrored.begin(), transposed);
    Hatching hatching{Sweep(contours, reach, step).across(box.x),
                      Sweep(mirrored, reach, step).across(box.y)};
    for (Segment2& stretch : hatching.constant_y) {
        stretch = {transposed(stretch.from), transposed(stretch.to)};
    }
    return hatching;
}

void write_stretches(platform::UnformattedWriter& file, std::span<const Segment2> stretches) {
    for (const auto& [from, to] : stretches) {
        // Each stretch has its own separators before and after, so two of them stand between
        // neighbours.
        file.write(separator, separator, separator);
        file.write(from.x, from.y, 0.0F);
        file.write(to.x, to.y, 0.0F);
        file.write(separator, separator, separator);
    }
}

}  // namespace fravel::flatfin
