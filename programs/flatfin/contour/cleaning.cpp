/*
 * Repairs point lists before and after offsetting. Contours first have short backward steps and
 * twisted tips put right. Offset loops are then joined into one list with separators, walked in
 * order to drop points that curl back onto nearby segments, split again at the separators, closed,
 * and filtered by width. Smoothed loops take the same walk with a shorter window and no filter.
 * The walk reads one entry ahead, so its list has to end with a separator.
 */
#include "programs/flatfin/contour/cleaning.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/space/box.hpp"
#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {
namespace {

constexpr double closing_tolerance = 0.001;
constexpr double tiny_width = 0.1;

bool lies_between(Vec2 middle, Vec2 a, Vec2 b) {
    constexpr double in_line = 0.00175;
    const Vec2d before = middle - a;
    const Vec2d after = b - middle;
    // Both products must be positive, so a step parallel to an axis, with 0 as its other
    // component, never passes.
    return before.x * after.x > 0 && before.y * after.y > 0 &&
           angvec({a, middle}, {middle, b}) < in_line;
}

/// For each point, where the stretch begins that leads to it without turning back in x or in y.
std::vector<std::ptrdiff_t> starts_of_steady_stretches(std::span<const Vec2> list) {
    const auto quadrant = [&](std::ptrdiff_t end) {
        return std::pair(list[end].x < list[end - 1].x, list[end].y < list[end - 1].y);
    };
    std::vector<std::ptrdiff_t> starts(list.size());
    for (std::ptrdiff_t i = 2; i < std::ssize(list); ++i) {
        // Points at x = 0, 1, 2, 1 on one height turn back at the third, so the last of them gets
        // the start 2.
        starts[i] = quadrant(i) == quadrant(i - 1) ? starts[i - 1] : i - 1;
    }
    return starts;
}

/// Finds the points at which a list curls back: those beside a segment just before them. The list
/// is taken for one ring, so its two ends are compared as well.
class CurlFinder {
public:
    CurlFinder(std::span<const Vec2> list, std::ptrdiff_t widest_window)
        : list_(list),
          count_(std::ssize(list)),
          window_(std::min(count_ - 3, widest_window)),
          steady_from_(starts_of_steady_stretches(list)) {}

    [[nodiscard]] bool curls_at(std::ptrdiff_t point) const {
        constexpr std::ptrdiff_t seam = 4;
        if (point == 0 || count_ <= seam) return false;
        // The point lies ahead of every segment of its steady stretch, not beside it.
        for (auto end = std::max<std::ptrdiff_t>(point - window_, 1); end <= steady_from_[point];
             ++end) {
            // For point 10 with a window of 7 and a steady stretch from 8, these are the segments
            // that end at entries 3 to 8.
            if (touches(point, end, end - 1)) return true;
        }
        if (point > 1 && count_ - 1 - point <= seam) {
            for (std::ptrdiff_t start = 0; start < seam; ++start) {
                if (touches(point, start, start + 1)) return true;
            }
        }
        // With 20 entries and a window of 7, point 1 is compared with the segments that end at 14
        // to 19. Because the window is at most count - 3, they stay at least two entries past the
        // point itself.
        if (point + 1 < window_) {
            for (auto end = count_ + point - window_; end < count_; ++end) {
                if (touches(point, end, end - 1)) return true;
            }
        }
        return false;
    }

private:
    [[nodiscard]] bool touches(std::ptrdiff_t point, std::ptrdiff_t from, std::ptrdiff_t to) const {
        constexpr double reach = 0.05;
        // Neighbouring entries may belong to different loops, so a segment with a separator at
        // either end is refused.
        return lies_beside(list_[point], {list_[from], list_[to]}, reach) && from != point &&
               from != point + 1 && !is_separator(list_[from]) && !is_separator(list_[to]);
    }

    std::span<const Vec2> list_;
    std::ptrdiff_t count_;
    std::ptrdiff_t window_;
    std::vector<std::ptrdiff_t> steady_from_;
};

/// Across a narrow neck a true corner lies beside an earlier segment too. Without it the loop would
/// move to its right, towards the contour that it was offset from.
bool holds_the_loop_off(Vec2 before, Vec2 point, Vec2 after) {
    constexpr double widest_move = 0.05;
    // The cross product is the distance from the line times the length, so nothing is divided when
    // both neighbours coincide. For (0, 0), (1, 0.1), (2, 0) it is 0.2 against 0.05 * 2 = 0.1, and
    // the point is kept.
    return !is_separator(after) &&
           cross(after - before, point - before) > widest_move * distance(before, after);
}

enum class FirstPoint { may_go, stays };

/// The list ends with a separator.
Loops without_curls(std::span<const Vec2> list, std::ptrdiff_t window, FirstPoint first_point) {
    constexpr double same_point = 0.002;
    const CurlFinder finder(list, window);
    Loops loops;
    Polyline loop;
    // The neighbour before is the last point kept, not the last one listed, so the move is judged
    // on the loop as it now stands. Entry i + 1 exists because i is no separator and the list ends
    // with one.
    const auto stays = [&](std::ptrdiff_t i) {
        if (!finder.curls_at(i)) return true;
        return loop.empty() ? first_point == FirstPoint::stays
                            : holds_the_loop_off(loop.back(), list[i], list[i + 1]);
    };
    for (std::ptrdiff_t i = 0; i < std::ssize(list); ++i) {
        const Vec2 entry = list[i];
        if (is_separator(entry)) {
            if (!loop.empty()) loops.push_back(loop);
            loop.clear();
        } else if (stays(i)) {
            // Of two nearly equal points the later stays, except that the first point of a loop is
            // never replaced.
            if (loop.size() > 1 && agree(entry, loop.back(), same_point)) loop.pop_back();
            loop.push_back(entry);
        }
    }
    return loops;
}

/// Cuts off an end that has run on across the first segment.
void trim_overrun(Polyline& loop) {
    const auto overruns = [&](Vec2 from, Vec2 to) {
        const auto crossing = interseg({from, to}, segment_of(loop, 0));
        return crossing && dist2(*crossing, loop.front()) > closing_tolerance;
    };
    // Needs at least three points. If the last segment crosses the first, one point goes; if only
    // the segment before it does, two go. Closing the loop afterwards joins the new end to the
    // front.
    const std::size_t last = loop.size() - 1;
    if (overruns(loop[last], loop[last - 1])) {
        loop.resize(last);
    } else if (overruns(loop[last - 2], loop[last - 1])) {
        loop.resize(last - 1);
    }
}

// The loop must not be empty. An end within the tolerance is left as it is, so the two ends need
// not be exactly equal.
void close(Polyline& loop) {
    if (!agree(loop.back(), loop.front(), closing_tolerance)) loop.push_back(loop.front());
}

/// A curved sliver is wide across every line, and may turn inside out when it is smoothed.
bool is_sliver(std::span<const Vec2> loop) {
    // A strip of 10 by 0.08 has an area of 0.8 and a path of 20.16, which allows 0.8064, so it is
    // a sliver. One of 10 by 0.1 is not.
    constexpr double least_area_per_length = 0.04;
    return std::abs(signed_area(loop)) < least_area_per_length * path_length(loop);
}

}  // namespace

Polyline without_zigzags(std::span<const Vec2> contour) {
    constexpr double short_step = 0.05;
    Polyline points(contour.begin(), contour.end());
    for (std::size_t i = 2; i < points.size(); ++i) {
        Vec2& first = points[i - 2];
        Vec2& second = points[i - 1];
        Vec2& third = points[i];
        if (agree(second, third, short_step) && lies_between(third, first, second)) {
            // From (0, 0), (2, 2), (1.97, 1.97) the last two change places. The references then
            // show the new order to the test below.
            std::swap(second, third);
        }
        // This also catches a backward step at the very start, which has no earlier point to be
        // judged by.
        if (agree(first, second, short_step) && lies_between(first, third, second)) {
            std::swap(first, second);
        }
    }
    return points;
}

Polyline without_twists(Polyline contour) {
    constexpr double short_step = 0.1;
    for (std::size_t i = 0; i + 1 < contour.size() && contour.size() > 4; ++i) {
        if (!agree(contour[i], contour[i + 1], short_step)) continue;
        // The last point repeats the first, so there is one segment fewer than points, and
        // neighbours are counted round that number.
        const std::size_t count = contour.size() - 1;
        if (cross_each_other(segment_of(contour, (i + count - 1) % count),
                             segment_of(contour, (i + 1) % count))) {
            std::swap(contour[i], contour[(i + 1) % count]);
            // The swap may have changed entry 0, as it does for the last segment, and the repeated
            // end must follow it.
            contour.back() = contour.front();
        }
    }
    return contour;
}

bool is_tiny(std::span<const Vec2> loop) {
    Box2 box;
    std::optional<Segment2> longest;
    double longest_length = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        if (is_separator(loop[i])) continue;
        box.include(loop[i]);
        if (i == 0 || is_separator(loop[i - 1])) continue;
        if (const double size = axis_distance(loop[i - 1], loop[i]); size >= longest_length) {
            longest = segment_of(loop, i - 1);
            longest_length = size;
        }
    }
    if (box.x.size() < tiny_width || box.y.size() < tiny_width) return true;
    if (!longest) return false;

    // A slanted strip can have a large box, so its width is also measured from the line of its
    // longest step.
    float width = 0;
    for (const Vec2 point : loop) {
        if (!is_separator(point)) width = std::max(width, line_distance(point, *longest));
        if (width >= tiny_width) return false;
    }
    return width > 0;
}

Loops cleaned_pieces(const Loops& offset) {
    constexpr std::ptrdiff_t window = 7;
    constexpr std::size_t few_entries = 10;
    const PointList list = join_pieces(offset);
    if (list.size() < few_entries && is_tiny(list)) return {};

    Loops pieces;
    for (Polyline& piece : without_curls(list, window, FirstPoint::may_go)) {
        if (piece.size() < 4) continue;
        // Trimming comes before closing, since it needs the loose end. The size limit also covers
        // the three points it requires.
        if (piece.size() > few_entries) trim_overrun(piece);
        close(piece);
        if (!is_tiny(piece) && !is_sliver(piece)) pieces.push_back(std::move(piece));
    }
    return pieces;
}

Loops cleaned_loops(const Loops& smoothed) {
    constexpr std::ptrdiff_t window = 4;
    // As the first point of each loop stays, no loop is lost here, however small.
    Loops loops = without_curls(join_pieces(smoothed), window, FirstPoint::stays);
    for (Polyline& loop : loops) close(loop);
    return loops;
}

}  // namespace fravel::flatfin
