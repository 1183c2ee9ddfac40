#include "programs/flatfin/levels/tracing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "foundation/space/box.hpp"
#include "foundation/space/separator.hpp"
#include "platform/io/list_directed.hpp"
#include "programs/flatfin/levels/end_list.hpp"

namespace fravel::flatfin {
namespace {

/// The four end lists, in the order in which they are searched for the start of a chain.
enum List : std::size_t { x_starts, x_ends, y_starts, y_ends };

constexpr std::array all_lists{x_starts, x_ends, y_starts, y_ends};

constexpr bool holds_starts(List list) {
    return list == x_starts || list == y_starts;
}

/// The starts and the ends of the other sweep.
constexpr std::array<List, 2> other_lists(List list) {
    return list < y_starts ? std::array{y_starts, y_ends} : std::array{x_starts, x_ends};
}

/// One run end.
struct End {
    List list;
    std::size_t index;

    friend bool operator<(End a, End b) {
        return std::tie(a.list, a.index) < std::tie(b.list, b.index);
    }
};

/// The first two ends of a chain, in one list.
using StartPair = std::pair<End, End>;

std::vector<Vec2> every_other(std::span<const Vec2> entries, std::size_t first) {
    std::vector<Vec2> picked;
    for (std::size_t i = first; i < entries.size(); i += 2) {
        if (entries[i].x < end_of_list) picked.push_back(entries[i]);
    }
    return picked;
}

bool turns_gently(Vec2 previous, Vec2 current, Vec2 next) {
    constexpr double cosine_of_60_degrees = 0.5;
    const Vec2d in = current - previous;
    const Vec2d out = next - current;
    return dot(in, out) >= cosine_of_60_degrees * length(in) * length(out);
}

class Tracer {
public:
    Tracer(const RunEnds& ends, double sweep_step);

    std::vector<Section> trace_all();

private:
    std::optional<StartPair> next_start();
    std::optional<End> partner_of(End start);
    bool has_crowded_cell(End start);
    void reconsider_starts_near_changes();

    Section trace(StartPair start);
    void extend(Polyline& chain, Vec2 previous, End current);
    std::optional<End> successor(List list, Vec2 previous, Vec2 current, double duplicate_limit);
    void step_to(Polyline& chain, End next);
    std::vector<End> corner_candidates(List list, Vec2 from, Vec2 to);
    [[nodiscard]] std::optional<List> side_list(List list, Vec2 from, Vec2 to) const;

    [[nodiscard]] Vec2 point(End end) const { return lists_[end.list][end.index]; }
    [[nodiscard]] bool is_available(End end) const {
        return lists_[end.list].is_available(end.index);
    }
    void take(End end);

    double sweep_step_;
    double search_step_ = 1.01 * sweep_step_;
    double side_tolerance_ = 0.1 * sweep_step_;
    double same_point_squared_ = 3 * side_tolerance_ * side_tolerance_;
    std::array<EndList, 4> lists_;

    /// A chain starts at the first end that can start one. An end that could not is tried again
    /// only when something near it has changed, which keeps the search linear.
    End first_untried_{x_starts, 0};
    std::set<End> to_retry_;
    std::vector<End> taken_by_chain_;

    /// Both ends of a chain become available again, and would start it anew for ever.
    std::set<StartPair> traced_;
};

Tracer::Tracer(const RunEnds& ends, double sweep_step)
    : sweep_step_(sweep_step),
      lists_{EndList(every_other(ends.x_sweep, 0), 0, sweep_step),
             EndList(every_other(ends.x_sweep, 1), 0, sweep_step),
             EndList(every_other(ends.y_sweep, 0), 1, sweep_step),
             EndList(every_other(ends.y_sweep, 1), 1, sweep_step)} {}

std::vector<Section> Tracer::trace_all() {
    std::vector<Section> sections;
    for (const List list : all_lists) {
        for (std::size_t index = 0; index < lists_[list].size(); ++index) {
            if (!is_available({list, index})) continue;
            first_untried_ = {list, index + 1};
            to_retry_.insert({list, index});
            while (const std::optional<StartPair> start = next_start()) {
                sections.push_back(trace(*start));
                reconsider_starts_near_changes();
            }
        }
    }
    return sections;
}

std::optional<StartPair> Tracer::next_start() {
    while (!to_retry_.empty()) {
        const End start = to_retry_.extract(to_retry_.begin()).value();
        if (!is_available(start)) continue;

        const std::optional<End> partner = partner_of(start);
        if (!partner || has_crowded_cell(start)) continue;
        if (traced_.emplace(start, *partner).second) return StartPair{start, *partner};
    }
    return std::nullopt;
}

/// The nearest available end on the next sweep line, where the boundary is no steeper than 45
/// degrees.
std::optional<End> Tracer::partner_of(End start) {
    EndList& ends = lists_[start.list];
    const Vec2 from = point(start);
    const Vec2d reach{search_step_, search_step_};
    std::optional<End> nearest;
    double least = std::numeric_limits<double>::infinity();
    for (const std::size_t index : ends.available_between(from - reach, from + reach)) {
        if (index <= start.index || !ends.on_different_lines(from, ends[index])) continue;
        if (const double gap = distance_squared(from, ends[index]); gap < least) {
            least = gap;
            nearest = {start.list, index};
        }
    }
    return nearest;
}

/// Whether the other sweep has several ends in the grid cell that a chain would first cross: then
/// the way through it is not clear.
bool Tracer::has_crowded_cell(End start) {
    constexpr double play = 0.001;
    const EndList& ends = lists_[start.list];
    const std::array<List, 2> others = other_lists(start.list);
    if (lists_[others[0]].size() == 0) return false;

    const double origin = ends.along_line(lists_[others[0]][0]);
    double cell = std::trunc((ends.along_line(point(start)) - origin) / sweep_step_);
    if (cell <= 0) cell -= 1;
    const Vec2d low =
        ends.point_at(ends.stepping(point(start)) - play, origin + cell * sweep_step_ - play);
    const Vec2d high = low + Vec2d(sweep_step_ + 2 * play, sweep_step_ + 2 * play);
    return lists_[others[0]].available_between(low, high).size() +
               lists_[others[1]].available_between(low, high).size() >=
           2;
}

void Tracer::reconsider_starts_near_changes() {
    // No search for a start looks further: the cell may lie two steps below it.
    const double sight = 2 * search_step_ + 0.01;
    const Vec2d reach{sight, sight};
    for (const End taken : taken_by_chain_) {
        if (is_available(taken)) continue;
        const Vec2 change = point(taken);
        for (const List list : all_lists) {
            if (list > first_untried_.list) break;
            for (const auto index :
                 lists_[list].available_between(change - reach, change + reach)) {
                if (End{list, index} < first_untried_) to_retry_.insert({list, index});
            }
        }
    }
    taken_by_chain_.clear();
}

/// Follows the boundary both ways from a start.
Section Tracer::trace(StartPair start) {
    const auto [first, second] = start;
    Polyline onwards{point(first)};
    take(first);
    step_to(onwards, second);
    extend(onwards, point(first), second);

    Polyline chain{point(first)};
    take(first);
    extend(chain, point(second), first);
    std::ranges::reverse(chain);
    chain.insert(chain.end(), onwards.begin() + 1, onwards.end());

    const EndList& ends = lists_[first.list];
    const bool ascends = ends.stepping(point(second)) > ends.stepping(point(first));
    return {chain, ascends == (first.list == x_ends || first.list == y_starts)};
}

/// Goes on from `current`, the last point of the chain, to a dead end. That end becomes available
/// again: the chain that meets this one there needs it too.
void Tracer::extend(Polyline& chain, Vec2 previous, End current) {
    constexpr double coincident_squared = 1e-8;
    for (;;) {
        const Vec2 here = point(current);
        std::optional<End> next = successor(current.list, previous, here, same_point_squared_);
        if (next) {
            step_to(chain, *next);
        } else {
            const std::optional<List> side = side_list(current.list, previous, here);
            if (side) next = successor(*side, previous, here, coincident_squared);
            if (!next) break;
            chain.push_back(point(*next));
            take(*next);
        }
        previous = here;
        current = *next;
    }
    lists_[current.list].release(current.index);
}

/// The nearest end of a list, on another sweep line, that the chain can reach by a gentle turn.
/// Ends that only repeat `current` are dropped on the way.
std::optional<End> Tracer::successor(List list, Vec2 previous, Vec2 current,
                                     double duplicate_limit) {
    constexpr int most_candidates = 10;
    EndList& ends = lists_[list];
    const Vec2d reach = ends.point_at(1.9 * search_step_, 1.3 * search_step_);
    std::optional<End> nearest;
    double least = 999;
    int candidates = 0;
    for (const std::size_t index : ends.available_between(current - reach, current + reach)) {
        if (!ends.on_different_lines(current, ends[index])) continue;
        const double gap = distance_squared(current, ends[index]);
        if (gap < duplicate_limit) {
            take({list, index});
        } else if (turns_gently(previous, current, ends[index])) {
            if (++candidates > most_candidates) break;
            if (gap < least) nearest = {list, index};
            least = std::min(least, gap);
        }
    }
    return nearest;
}

/// Adds the next end of the same list to the chain, after the ends of the other sweep that lie on
/// the way. Where the way runs along the lines of that sweep, its ends say nothing and are dropped.
void Tracer::step_to(Polyline& chain, End next) {
    constexpr std::size_t most_corners = 2;
    const Vec2 from = chain.back();
    const Vec2 to = point(next);
    if (const std::optional<List> side = side_list(next.list, from, to)) {
        std::vector<End> corners = corner_candidates(*side, from, to);
        if (corners.size() > most_corners) {
            platform::console_list("nbsol > 2 ????");
            corners.clear();
        }
        if (corners.size() == 2 && distance_squared(from, point(corners[1])) <=
                                       distance_squared(from, point(corners[0]))) {
            std::swap(corners[0], corners[1]);
        }
        for (const End corner : corners) {
            chain.push_back(point(corner));
            take(corner);
        }
    } else {
        for (const List list : other_lists(next.list)) {
            for (const End stray : corner_candidates(list, from, to)) take(stray);
        }
    }
    chain.push_back(to);
    take(next);
}

/// The ends of a list in the box of a segment. Those that repeat an end of it are dropped.
std::vector<End> Tracer::corner_candidates(List list, Vec2 from, Vec2 to) {
    constexpr std::size_t most_candidates = 5;
    const Box2 box = box_around(Segment2{from, to});
    const Vec2d margin{side_tolerance_, side_tolerance_};
    const Vec2d low = Vec2d(box.x.min, box.y.min) - margin;
    const Vec2d high = Vec2d(box.x.max, box.y.max) + margin;
    std::vector<End> candidates;
    for (const std::size_t index : lists_[list].available_between(low, high)) {
        const Vec2 end = lists_[list][index];
        if (std::min(distance_squared(end, from), distance_squared(end, to)) <
            same_point_squared_) {
            take({list, index});
        } else {
            if (candidates.size() == most_candidates) break;
            candidates.push_back({list, index});
        }
    }
    return candidates;
}

/// The list in which the other sweep meets the same boundary as this segment of `list`; nothing
/// when the segment runs along the other sweep's lines.
std::optional<List> Tracer::side_list(List list, Vec2 from, Vec2 to) const {
    const EndList& ends = lists_[list];
    if (ends.stepping(to) < ends.stepping(from)) std::swap(from, to);
    const double rise = ends.along_line(to) - ends.along_line(from);
    if (std::abs(rise) <= side_tolerance_) return std::nullopt;
    return other_lists(list)[holds_starts(list) == (rise > 0) ? 1 : 0];
}

void Tracer::take(End end) {
    lists_[end.list].take(end.index);
    taken_by_chain_.push_back(end);
}

}  // namespace

std::vector<Section> trace_sections(const RunEnds& ends, float sweep_step) {
    return Tracer(ends, sweep_step).trace_all();
}

}  // namespace fravel::flatfin
