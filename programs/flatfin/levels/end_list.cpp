/*
 * Holds the run ends of one sweep in a box tree, with a flag for each that tells whether a chain
 * may still use it. Searches go through `between`, which collects into the one shared buffer
 * `found_`, so each search overwrites the result of the last.
 */
#include "programs/flatfin/levels/end_list.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/io/text.hpp"
#include "programs/flatfin/failures.hpp"

namespace fravel::flatfin {
namespace {

/// No sweep puts so many ends within a few steps of each other, and chaining them would take hours.
constexpr std::size_t absurd_crowd = 256;

}  // namespace

EndList::EndList(std::vector<Vec2> points, std::size_t axis, double sweep_step)
    : points_(std::move(points)), axis_(axis), tree_(BoxTree::of_points(points_)) {
    // The flags are filled here and not in the initialiser list, because `has_neighbour` needs the
    // tree and the buffer, which are declared after them. It searches with `between`, which does
    // not read the half-filled flags.
    for (const Vec2 point : points_) available_.push_back(has_neighbour(point, sweep_step));
}

bool EndList::on_different_lines(Vec2 a, Vec2 b) const {
    constexpr double same_line = 0.01;
    return std::abs(stepping(a) - stepping(b)) >= same_line;
}

std::span<const std::size_t> EndList::available_between(Vec2d low, Vec2d high) {
    std::erase_if(between(low, high), [this](std::size_t end) { return !available_[end]; });
    return found_;
}

std::vector<std::size_t>& EndList::between(Vec2d low, Vec2d high) {
    found_.clear();
    // The tree's window is rounded, and may take in a little more.
    tree_.for_each_in(box_around(Segment2{Vec2(low), Vec2(high)}), [&](std::size_t end) {
        const Vec2d point = points_[end];
        if (point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y) {
            found_.push_back(end);
        }
    });
    return found_;
}

bool EndList::has_neighbour(Vec2 point, double sweep_step) {
    constexpr double line_play = 0.02;
    // With a step of 1 the window reaches 1.02 across the lines and 3 along them. The play lets in
    // an end on the adjacent line whose coordinate is slightly off.
    const Vec2d reach = point_at(sweep_step + line_play, 3 * sweep_step);
    const std::span<const std::size_t> nearby = between(point - reach, point + reach);
    if (nearby.size() > absurd_crowd) {
        fail(Failure::sweep_file,
             platform::format_text("%s: runs lie on top of each other at %.3f %.3f",
                                   axis_ == 0 ? "x.res" : "y.res", point.x, point.y));
    }
    // The point finds itself in the window, and the line test rules it out. With a step of 1, an
    // end one line away and 2.9 along counts, at 9.41 squared; one 3 along does not, at 10.
    return std::ranges::any_of(nearby, [&](std::size_t end) {
        return on_different_lines(point, points_[end]) &&
               distance_squared(point, points_[end]) < 10 * sweep_step * sweep_step;
    });
}

}  // namespace fravel::flatfin
