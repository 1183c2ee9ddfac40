#include "programs/edgechain/chains/fermcrb.hpp"

#include <span>

#include "foundation/space/segment.hpp"
#include "programs/edgechain/chains/junctions.hpp"
#include "programs/edgechain/chains/pairing.hpp"

namespace fravel::edgechain {
namespace {

/// The curve can do without a stretch that is shorter than this.
constexpr double indispensable_length = 1;

/// Each end in turn draws the nearest that touches it onto itself. Yields those that touch none.
std::vector<OpenEnd> snap_ends(std::span<Polyline> pieces, const Junctions& junctions) {
    std::vector<OpenEnd> open;
    for (End end = 0; end < 2 * pieces.size(); ++end) {
        const std::size_t piece = piece_of(end);
        if (pieces[piece].empty()) continue;
        if (const std::optional<End> other = junctions.touching(end)) {
            point_at(pieces, *other) = point_at(pieces, end);
        } else {
            // Joining the ends of a straight piece would only retrace it.
            const bool is_straight = pieces[piece].size() == 2;
            open.push_back({point_at(pieces, end), is_straight ? start_of(piece) : end});
        }
    }
    return open;
}

/// Marks the pieces within a short stretch of an open end or a fork. Taking out any other opens two
/// ends: an odd count stays odd, and a sound part of the curve is lost.
std::vector<bool> suspect_pieces(std::span<const Polyline> pieces, const Junctions& junctions) {
    std::vector<bool> suspects(pieces.size());
    for (End end = 0; end < 2 * pieces.size(); ++end) {
        if (junctions.sole_partner(end)) continue;
        double stretch = 0;
        for (std::optional<End> entry = end; entry;
             entry = junctions.sole_partner(opposite(*entry))) {
            stretch += path_length(pieces[piece_of(*entry)]);
            if (stretch >= indispensable_length) break;
            suspects[piece_of(*entry)] = true;
        }
    }
    return suspects;
}

/// The first of the shortest suspects, if it is short enough to do without.
std::optional<std::size_t> expendable_piece(std::span<const Polyline> pieces,
                                            const std::vector<bool>& suspects) {
    std::optional<std::size_t> shortest;
    double least = indispensable_length;
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        if (!suspects[piece] || pieces[piece].empty()) continue;
        const double length = path_length(pieces[piece]);
        if (length >= least) continue;
        shortest = piece;
        least = length;
    }
    return shortest;
}

/// Snaps, and empties pieces until the open ends are even in number.
std::optional<std::vector<OpenEnd>> even_open_ends(std::span<Polyline> pieces) {
    Junctions junctions(pieces);
    // Chosen once, or the removals would eat their way along the curve from every gap.
    const std::vector<bool> suspects = suspect_pieces(pieces, junctions);
    while (true) {
        std::vector<OpenEnd> open = snap_ends(pieces, junctions);
        if (open.size() % 2 == 0) return open;

        const std::optional<std::size_t> piece = expendable_piece(pieces, suspects);
        if (!piece) return std::nullopt;
        junctions.withdraw(*piece);
        pieces[*piece].clear();
    }
}

std::optional<std::vector<Segment2>> joins_between(std::span<const OpenEnd> open) {
    if (open.size() == 2) return std::vector{Segment2{open[0].point, open[1].point}};
    return pair_nearest_first(open);
}

}  // namespace

std::optional<std::vector<Polyline>> fermcrb(std::vector<Polyline> pieces) {
    const std::optional<std::vector<OpenEnd>> open = even_open_ends(pieces);
    if (!open) return std::nullopt;
    const std::optional<std::vector<Segment2>> joins = joins_between(*open);
    if (!joins) return std::nullopt;

    std::erase(pieces, Polyline{});
    for (const Segment2& join : *joins) pieces.push_back({join.from, join.to});
    return pieces;
}

}  // namespace fravel::edgechain
