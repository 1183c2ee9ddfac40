#include <algorithm>

#include "support/maths/offset.hpp"
#include "support/maths/point_lists.hpp"
#include "support/maths/primitives.hpp"
#include "support/maths/sorts.hpp"

namespace fravel::support {
namespace {

constexpr std::size_t most_pieces = 5000;
constexpr std::size_t most_piece_points = 50000;

/// Ends that agree within this are one point.
constexpr double joined = 0.005;

struct Loop {
    std::span<const Vec2> points;
    Box2 box;
    Orientation orientation;
};

/// Where the other loops cross an edge of `own`, in order along it.
std::vector<Vec2> crossings_of(Segment2 edge, const Loop& own, std::span<const Loop> loops) {
    std::vector<Vec2> crossings;
    for (const Loop& other : loops) {
        if (&other == &own || !other.box.overlaps(box_around(edge))) continue;
        for (std::size_t i = 0; i + 1 < other.points.size(); ++i) {
            if (const auto point = intsgt(edge, segment_of(other.points, i))) {
                crossings.push_back(*point);
            }
        }
    }
    tridst(edge.from, crossings);
    return crossings;
}

/// Stops early once there are too many pieces.
std::vector<Polyline> cut_at_crossings(const Loop& loop, std::span<const Loop> loops) {
    std::vector<Polyline> pieces(1);
    for (std::size_t i = 0; i + 1 < loop.points.size() && pieces.size() <= most_pieces; ++i) {
        pieces.back().push_back(loop.points[i]);
        for (const Vec2 crossing : crossings_of(segment_of(loop.points, i), loop, loops)) {
            pieces.back().push_back(crossing);
            pieces.push_back({crossing});
        }
    }
    pieces.back().push_back(loop.points.back());
    return pieces;
}

/// A piece of a boundary stays where the other loops cancel out, one of an island where they
/// enclose it.
bool bounds_the_region(const Polyline& piece, const Loop& own, std::span<const Loop> loops) {
    const Vec2 probe = milseg(piece);
    int winding = 0;
    for (const Loop& other : loops) {
        if (&other != &own && ptdans(probe, other.points)) {
            winding += static_cast<int>(other.orientation);
        }
    }
    return own.orientation == Orientation::counter_clockwise ? winding == 0 : winding > 0;
}

/// The piece that starts nearest to `end`, unless that is too far for a join.
std::optional<std::size_t> continuation(Vec2 end, std::span<const Polyline> pieces) {
    constexpr double widest_gap = 0.1;
    std::optional<std::size_t> nearest;
    double least_gap = widest_gap;
    for (std::size_t i = 0; i < pieces.size() && least_gap >= joined; ++i) {
        const double gap = axis_distance(end, pieces[i].front());
        if (gap > least_gap) continue;
        nearest = i;
        least_gap = gap;
    }
    return nearest;
}

OffsetLoops chain_into_loops(std::vector<Polyline> pieces) {
    OffsetLoops result;
    while (!pieces.empty()) {
        Polyline loop;
        const auto take = [&](std::size_t piece) {
            loop.insert(loop.end(), pieces[piece].begin(), pieces[piece].end());
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(piece));
        };
        take(0);
        while (!agree(loop.back(), loop.front(), joined)) {
            const auto next = continuation(loop.back(), pieces);
            if (!next) return {{}, OffsetError::not_joined};
            take(*next);
        }
        if (loop.back() != loop.front()) loop.push_back(loop.front());
        result.loops.push_back(std::move(loop));
    }
    return result;
}

}  // namespace

OffsetLoops asmctr(std::span<const Polyline> loops) {
    if (loops.size() == 1) return {{loops.front()}};

    std::vector<Loop> described;
    for (const Polyline& loop : loops) {
        if (loop.size() >= 2) described.push_back({loop, box_of(loop), senspl(loop)});
    }
    std::vector<Polyline> kept;
    std::size_t pieces = 0;
    std::size_t points = 0;
    for (const Loop& loop : described) {
        for (Polyline& piece : cut_at_crossings(loop, described)) {
            points += piece.size();
            if (++pieces > most_pieces || points > most_piece_points) {
                return {{}, OffsetError::table_full};
            }
            // A crossing at a vertex is found from both its edges, with nothing in between.
            if (path_length(piece) == 0) continue;
            if (bounds_the_region(piece, loop, described)) kept.push_back(std::move(piece));
        }
    }
    return chain_into_loops(std::move(kept));
}

}  // namespace fravel::support
