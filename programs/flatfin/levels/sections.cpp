/*
 * Thins polylines and chains sections into longer ones. Thinning is greedy, from one kept point to
 * the next. Chaining numbers the two tips of section s as 2s and 2s + 1, so a tip tells both its
 * section and the direction in which to run through it. Starting from a section not yet used, it
 * adds the nearest free tip's section until none is in reach, then closes the line or extends its
 * other end.
 */
#include "programs/flatfin/levels/sections.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "programs/flatfin/contour/box_tree.hpp"

namespace fravel::flatfin {
namespace {

/// Whether the points stay within `tolerance` of the line through the first and the last.
bool is_straight(std::span<const Vec2> stretch, double tolerance) {
    const Vec2 anchor = stretch.front();
    const Vec2d chord = stretch.back() - anchor;
    const double size = length(chord);
    return std::ranges::all_of(stretch.subspan(1, stretch.size() - 2), [&](Vec2 point) {
        // Without a chord every cross product is 0, and a loop back to the anchor would pass as
        // straight.
        if (size == 0) return distance(anchor, point) <= tolerance;
        // The cross product is the distance from the line times the chord's length, which saves a
        // division.
        return std::abs(cross(chord, point - anchor)) <= tolerance * size;
    });
}

/// The first and the last point of each section in turn.
std::vector<Vec2> tips_of(std::span<const Section> sections) {
    std::vector<Vec2> tips;
    for (const Section& section : sections) {
        tips.push_back(section.points.front());
        tips.push_back(section.points.back());
    }
    return tips;
}

class Joiner {
public:
    Joiner(std::span<const Section> sections, double sweep_step)
        : sections_(sections),
          reach_squared_(5 * sweep_step * sweep_step),
          tips_(tips_of(sections)),
          tree_(BoxTree::of_points(tips_)),
          joined_(sections.size(), false) {}

    std::vector<Polyline> join_all() {
        std::vector<Polyline> polylines;
        for (std::size_t section = 0; section < sections_.size(); ++section) {
            if (!joined_[section]) polylines.push_back(polyline_from(section));
        }
        return polylines;
    }

private:
    Polyline polyline_from(std::size_t section) {
        Polyline line;
        append(line, 2 * section + (sections_[section].forwards ? 0 : 1));
        extend(line);
        if (distance_squared(line.front(), line.back()) < reach_squared_) {
            line.push_back(line.front());
        } else {
            // No second closing test is needed: the sections added now were free when the back
            // found no tip in reach, so the new front cannot be near it either.
            std::ranges::reverse(line);
            extend(line);
            std::ranges::reverse(line);
        }
        return line;
    }

    void extend(Polyline& line) {
        while (const std::optional<std::size_t> tip = nearest_free_tip(line.back())) {
            append(line, *tip);
        }
    }

    /// Adds a whole section, entering it at one of its tips.
    void append(Polyline& line, std::size_t tip) {
        const Polyline& points = sections_[tip / 2].points;
        if (tip % 2 == 0) {
            line.insert(line.end(), points.begin(), points.end());
        } else {
            line.insert(line.end(), points.rbegin(), points.rend());
        }
        // Rules out both tips, so a section cannot be joined to itself and the search for more
        // comes to an end.
        joined_[tip / 2] = true;
    }

    [[nodiscard]] std::optional<std::size_t> nearest_free_tip(Vec2 point) const {
        const double reach = std::sqrt(reach_squared_);
        std::optional<std::size_t> nearest;
        double least = reach_squared_;
        tree_.for_each_in(widened(box_around(point), reach), [&](std::size_t tip) {
            const double gap = distance_squared(point, tips_[tip]);
            if (gap < least && !joined_[tip / 2]) {
                least = gap;
                nearest = tip;
            }
        });
        return nearest;
    }

    std::span<const Section> sections_;
    double reach_squared_;
    // Must stay ahead of the tree, which is built from it.
    std::vector<Vec2> tips_;
    BoxTree tree_;
    std::vector<bool> joined_;
};

}  // namespace

Polyline simplify(std::span<const Vec2> points, double tolerance, std::size_t span) {
    if (points.size() <= 1) return {points.begin(), points.end()};
    Polyline kept{points.front()};
    std::size_t anchor = 0;
    for (std::size_t i = 2; i < points.size(); ++i) {
        // The stretch from the anchor to point i fails, so the point before i is kept and becomes
        // the anchor. With a span of 3, eight points in a straight line keep 0, 3, 6 and 7. The
        // span is tested first, which also bounds the points looked at for each i.
        if (i - anchor > span || !is_straight(points.subspan(anchor, i - anchor + 1), tolerance)) {
            anchor = i - 1;
            kept.push_back(points[anchor]);
        }
    }
    kept.push_back(points.back());
    return kept;
}

std::vector<Polyline> join_sections(std::span<const Section> sections, float sweep_step) {
    return Joiner(sections, sweep_step).join_all();
}

}  // namespace fravel::flatfin
