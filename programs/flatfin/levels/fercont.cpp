#include "programs/flatfin/levels/fercont.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "foundation/space/box.hpp"
#include "platform/io/list_directed.hpp"
#include "programs/flatfin/contour/box_tree.hpp"
#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/polygon.hpp"
#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {
namespace {

constexpr std::size_t longest_open_scrap = 6;
constexpr std::size_t shortest_contour = 4;

struct Contour {
    const Polyline* as_chained;
    Polyline points;  ///< Without repeats.
    Box2 box;

    /// By the area, not by the vote of `sensco`: the chaining may go the wrong way round an island
    /// that touches the outline, and its many short segments would turn the whole flat inside out.
    bool counter_clockwise;

    std::vector<std::size_t> enclosers;

    [[nodiscard]] std::size_t depth() const { return enclosers.size(); }
    [[nodiscard]] bool is_outer() const { return depth() % 2 == 0; }
};

bool is_closed(const Polyline& line) {
    constexpr double closing_gap = 0.01;
    const Vec2d gap = line.back() - line.front();
    return std::abs(gap.x) <= closing_gap && std::abs(gap.y) <= closing_gap;
}

std::vector<Contour> usable_contours(std::span<const Polyline> polylines) {
    std::vector<Contour> contours;
    for (const Polyline& line : polylines) {
        if (line.size() < shortest_contour || !is_closed(line)) continue;
        const Polyline points = without_repeats(line);
        contours.push_back({&line, points, box_of(points), signed_area(points) > 0, {}});
    }
    return contours;
}

/// An island that touches the outline may reach as far as the outline, or a little across it. So
/// its box is given some play, and the majority of its points decides, each taken a little way into
/// the island. Mistaken for a flat of its own, it would be machined through.
bool encloses(const Contour& outer, const Contour& inner, double sweep_step) {
    const auto girth = [](const Box2& box) { return box.x.size() + box.y.size(); };
    if (girth(inner.box) >= girth(outer.box)) return false;
    if (!strictly_contains(widened(outer.box, 2 * sweep_step), inner.box)) return false;

    const Side inwards = inner.counter_clockwise ? Side::left : Side::right;
    const std::size_t count = inner.points.size() - 1;
    std::size_t inside = 0;
    std::size_t outside = 0;
    for (std::size_t i = 0; i < count && 2 * std::max(inside, outside) <= count; ++i) {
        if (const auto moved = decseg(inwards, segment_of(inner.points, i), sweep_step / 2)) {
            ++(ptdans(moved->at(0.5), outer.points) ? inside : outside);
        }
    }
    return inside > outside;
}

void find_enclosers(std::vector<Contour>& contours, double sweep_step) {
    std::vector<Box2> boxes;
    boxes.reserve(contours.size());
    for (const Contour& contour : contours) boxes.push_back(contour.box);
    const BoxTree tree(boxes);
    for (Contour& inner : contours) {
        tree.for_each_in(inner.box, [&](std::size_t outer) {
            if (encloses(contours[outer], inner, sweep_step)) inner.enclosers.push_back(outer);
        });
    }
}

/// The outer contour one nesting level up from a hole.
std::optional<std::size_t> owner_of(const Contour& hole, std::span<const Contour> contours) {
    for (const std::size_t encloser : hole.enclosers) {
        if (contours[encloser].depth() + 1 == hole.depth()) return encloser;
    }
    return std::nullopt;
}

Polyline running(Orientation wanted, const Contour& contour) {
    const Polyline& line = *contour.as_chained;
    const bool runs_so = contour.counter_clockwise == (wanted == Orientation::counter_clockwise);
    return runs_so ? line : reversed(line);
}

std::vector<IslandGroup> group(std::span<const Contour> contours, double sweep_step) {
    const double least_width = 1.5 * sweep_step;
    std::vector<IslandGroup> groups;
    std::vector<std::optional<std::size_t>> group_of(contours.size());
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const Box2 box = contours[i].box;
        if (!contours[i].is_outer() || std::min(box.x.size(), box.y.size()) < least_width) continue;
        group_of[i] = groups.size();
        groups.push_back({running(Orientation::counter_clockwise, contours[i]), {}});
    }
    for (const Contour& contour : contours) {
        if (contour.is_outer()) continue;
        const std::optional<std::size_t> owner = owner_of(contour, contours);
        if (!owner || !group_of[*owner]) continue;
        groups[*group_of[*owner]].holes.push_back(running(Orientation::clockwise, contour));
    }
    return groups;
}

}  // namespace

std::vector<IslandGroup> fercont(std::span<const Polyline> polylines, float sweep_step) {
    const auto spoils_the_level = [](const Polyline& line) {
        return line.size() > longest_open_scrap && !is_closed(line);
    };
    if (std::ranges::any_of(polylines, spoils_the_level)) {
        platform::console_list(" No closing contour found !");
        platform::console_list(" Toolpath will be incomplete !");
        return {};
    }
    std::vector<Contour> contours = usable_contours(polylines);
    find_enclosers(contours, sweep_step);
    return group(contours, sweep_step);
}

}  // namespace fravel::flatfin
