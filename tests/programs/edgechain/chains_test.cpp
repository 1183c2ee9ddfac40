// Duplicates, gap closing and chaining: cases worked by hand, and the plain searches beside them.
#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/space/segment.hpp"
#include "programs/edgechain/chains/duplicates.hpp"
#include "programs/edgechain/chains/fermcrb.hpp"
#include "programs/edgechain/chains/tricrb.hpp"

namespace fravel::edgechain {
namespace {

using Pieces = std::vector<Polyline>;

// Ends may differ by about 0.2 in each coordinate, height included, while the middle point is held
// to a limit between 0.03 and 0.05. The start moved by 0.19 in all three is about 0.33 away and
// still passes, so coordinates are compared singly. A different number of points rules out a
// match.
TEST(Duplicates, TheEarlierOfTwoLikePiecesGoes) {
    const Polyline3 piece{{0, 0, 0}, {1, 1, 0}, {2, 3, 0}, {3, 1, 0}, {4, 0, 0}};
    const auto moved = [&piece](std::size_t index, Vec3d by) {
        Polyline3 copy = piece;
        copy[index] = Vec3(copy[index] + by);
        return copy;
    };
    const struct {
        const char* name;
        Polyline3 later;
        bool is_duplicate;
    } cases[] = {
        {"start 0.19 off", moved(0, {0.19, -0.19, 0.19}), true},
        {"start 0.21 off", moved(0, {0.21, 0, 0}), false},
        {"finish 0.21 higher", moved(4, {0, 0, 0.21}), false},
        {"middle 0.03 off", moved(2, {0, 0.03, 0}), true},
        {"middle 0.05 off", moved(2, {0, 0.05, 0}), false},
        {"fewer points", {piece[0], piece[2], piece[4]}, false},
    };
    // The piece is a copy that each pass reverses again, so the first pass sees it turned round
    // and the second as written; the labels rely on that order.
    for (auto [name, later, is_duplicate] : cases) {
        for (const char* direction : {"reversed", "forwards"}) {
            std::ranges::reverse(later);
            const Pieces kept = distinct_plan_views(std::vector{piece, later});
            ASSERT_EQ(kept.size(), is_duplicate ? 1 : 2) << name << ", " << direction;
            // The last piece kept must begin where the later one begins, which shows that of two
            // duplicates the earlier was dropped.
            EXPECT_EQ(kept.back().front(), later.front().xy()) << name << ", " << direction;
        }
    }
}

// With four points the middle is not symmetric: index 2 is (2, 3) in one direction and (1, 1) in
// the other. The index has to be mirrored for a reversed piece, or the two would seem to differ.
TEST(Duplicates, AnEvenCountComparesTheSamePointOfAReversedPiece) {
    const Polyline3 piece{{0, 0, 0}, {1, 1, 0}, {2, 3, 0}, {4, 0, 0}};
    const Polyline3 reversed(piece.rbegin(), piece.rend());
    EXPECT_EQ(distinct_plan_views(std::vector{piece, reversed, piece}).size(), 1);
}

TEST(GapClosing, SnapsJoinsRemovesOrRefuses) {
    const Polyline loop{{0, 0}, {9, 0}, {9, 9}, {0, 0}};
    const Polyline lower{{0, 0}, {5, -5}, {10, 0}};
    const Polyline upper{{10, 0.4}, {5, 5}, {0, 0.3}};
    const Polyline hook{{10, 0}, {5, 5}, {0, 0.5}};
    const Polyline dash{{20, 0}, {20.3, 0}};
    // An empty optional means that the closing is refused, which is not the same as the empty list
    // returned for no pieces. Joins are added behind the pieces, the shortest gap first.
    const struct {
        const char* name;
        Pieces pieces;
        std::optional<Pieces> closed;
    } cases[] = {
        {"nothing", {}, Pieces{}},
        {"near ends", {lower, {{10.005, 0}, {0, 0.005}}}, Pieces{lower, Polyline{{10, 0}, {0, 0}}}},
        {"one gap", {lower, hook}, Pieces{lower, hook, Polyline{{0, 0}, {0, 0.5}}}},
        {"the nearer gap first",
         {upper, lower},
         Pieces{upper, lower, Polyline{{0, 0.3}, {0, 0}}, Polyline{{10, 0.4}, {10, 0}}}},
        {"a stray piece closes on itself", {loop, dash}, Pieces{loop, dash, dash}},
        {"a short spur goes", {loop, {{0, 0}, {-0.2, 0}}}, Pieces{loop}},
        {"a short spur of several pieces goes whole",
         {loop, {{-0.5, 0}, {-0.6, 0}}, {{0, 0}, {-0.3, 0}}, {{-0.5, 0}, {-0.3, 0}}},
         Pieces{loop}},
        {"a long spur", {loop, {{0, 0}, {-1, 0}}}, std::nullopt},
        {"a stray straight piece beside a gap", {lower, hook, dash}, std::nullopt},
    };
    for (const auto& [name, pieces, closed] : cases) EXPECT_EQ(fermcrb(pieces), closed) << name;
}

// The first and second pieces are about 0.71 long and the spur 0.9, so choosing by length alone
// would take the wrong ones. They are spared because either way along the curve passes 1 before it
// reaches a flaw.
TEST(GapClosing, ASpurDoesNotTakeTheShorterPiecesOfTheCurveWithIt) {
    const Polyline arch{{0, 0}, {0, 9}, {9, 9}};
    const Polyline spur{{9, 9}, {9.9, 9}};
    const Polyline side{{9, 9}, {3, 0}};
    const Polyline first{{3, 0}, {2.75, 0.25}, {2.5, 0}};
    const Polyline second{{2.5, 0}, {2.25, 0.25}, {2, 0}};
    // Without this piece the curve is open at (2, 0). The second piece then leads to an open end,
    // goes before the longer spur, and the gap to the origin grows from 2 to 2.5.
    const Polyline foot{{2, 0}, {0, 0}};
    EXPECT_EQ(fermcrb({arch, spur, side, first, second, foot}),
              (Pieces{arch, side, first, second, foot}));
    // A gap widens by less than 1.
    EXPECT_EQ(fermcrb({arch, spur, side, first, second}),
              (Pieces{arch, side, first, Polyline{{0, 0}, {2.5, 0}}}));
}

TEST(Chaining, TurnsPiecesRoundAndStopsAtAGap) {
    const Vec2 p{0, 0};
    const Vec2 q{5, 0};
    const Vec2 r{5, 5};
    const Polyline apart{{0.02, 0}, {-3, -3}};
    EXPECT_EQ(tricrb(Pieces{{p, q}, apart, {r, {6, 2}, q}, {r, p}}),
              (Pieces{{p, q, {6, 2}, r, p}, apart}));
    EXPECT_EQ(tricrb(Pieces{{q, r}, {p, q}}), (Pieces{{q, r}, {p, q}}));
}

/// The starts and finishes of the pieces, in order.
std::vector<Vec2*> ends_of(Pieces& pieces) {
    // Piece i has its start at index 2i and its finish at 2i + 1, so halving an index gives the
    // piece and flipping its lowest bit gives the other end. The pointers hold only until pieces
    // are added or removed.
    std::vector<Vec2*> ends;
    for (Polyline& piece : pieces) ends.insert(ends.end(), {&piece.front(), &piece.back()});
    return ends;
}

// Finds the nearest other end, measured as the sum of both coordinate differences, if it is closer
// than 0.01. The end itself is recognised by its address, so one at the same place still counts.
// Of equal distances the last wins.
std::optional<std::size_t> plain_touching(const Vec2& end, const std::vector<Vec2*>& ends) {
    std::size_t nearest = 0;
    double least = 1e9;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const Vec2d way = *ends[i] - end;
        const double gap = std::abs(way.x) + std::abs(way.y);
        if (ends[i] == &end || gap > least) continue;
        nearest = i;
        least = gap;
    }
    return least < 0.01 ? std::optional(nearest) : std::nullopt;
}

// An earlier end pulls its neighbour onto itself, and later searches see the moved points, so the
// order matters. The ends that touch nothing are returned as pointers into the pieces.
std::vector<Vec2*> plain_snap(Pieces& pieces) {
    const std::vector<Vec2*> ends = ends_of(pieces);
    std::vector<Vec2*> open;
    for (Vec2* end : ends) {
        if (const auto other = plain_touching(*end, ends)) {
            *ends[*other] = *end;
        } else {
            open.push_back(end);
        }
    }
    return open;
}

std::optional<Pieces> plain_joins(std::vector<Vec2*> open, const Pieces& pieces) {
    // Two remaining ends are joined whatever they belong to, even if they are those of one
    // straight piece.
    if (open.size() == 2) return Pieces{{*open[0], *open[1]}};
    // Joining the ends of a two-point piece would only retrace it, so such a pair is passed over.
    const auto is_one_straight_piece = [&pieces](const Vec2* a, const Vec2* b) {
        return std::ranges::any_of(pieces, [&](const Polyline& piece) {
            return piece.size() == 2 && a == &piece.front() && b == &piece.back();
        });
    };
    Pieces joins;
    while (!open.empty()) {
        std::vector<Vec2*> best;
        for (auto a = open.begin(); a != open.end(); ++a) {
            for (auto b = a + 1; b != open.end(); ++b) {
                // The comparison is strict, so the first of several equally near pairs is taken.
                const bool is_nearer = best.empty() || distance_squared(**a, **b) <
                                                           distance_squared(*best[0], *best[1]);
                if (is_nearer && !is_one_straight_piece(*a, *b)) best = {*a, *b};
            }
        }
        // Only forbidden pairs are left, so the curve cannot be closed.
        if (best.empty()) return std::nullopt;
        joins.push_back({*best[0], *best[1]});
        for (Vec2* end : best) std::erase(open, end);
    }
    return joins;
}

/// For each piece, whether less than 1 of the curve, itself included, leads to an open end or a
/// fork.
std::vector<bool> plain_suspects(Pieces& pieces) {
    const std::vector<Vec2*> ends = ends_of(pieces);
    // The count includes the end itself: 2 means exactly one partner, 1 an open end, and more a
    // fork.
    const auto touches_one = [&ends](std::size_t end) {
        return 2 == std::ranges::count_if(ends, [&](const Vec2* other) {
                   const Vec2d way = *other - *ends[end];
                   return std::abs(way.x) + std::abs(way.y) < 0.01;
               });
    };
    const auto is_near_a_flaw = [&](std::size_t end) {
        double stretch = 0;
        // The number of steps is bounded so that a closed loop shorter than 1 does not go round
        // for ever.
        for (std::size_t step = 0; step < pieces.size(); ++step) {
            stretch += path_length(pieces[end / 2]);
            if (stretch >= 1) break;
            const std::optional<std::size_t> other = plain_touching(*ends[end], ends);
            // The first test must come first: it holds only if a partner exists, and the partner
            // is read after it.
            if (!touches_one(end) || !touches_one(*other)) return true;
            end = *other ^ 1;
        }
        return false;
    };
    std::vector<bool> suspects;
    for (std::size_t end = 0; end < ends.size(); end += 2) {
        suspects.push_back(is_near_a_flaw(end) || is_near_a_flaw(end + 1));
    }
    return suspects;
}

std::optional<Pieces> plain_closing(Pieces pieces) {
    // Suspects are judged once, on the pieces as given. The list is shortened together with the
    // pieces so that the indexes keep matching.
    std::vector<bool> suspects = plain_suspects(pieces);
    std::vector<Vec2*> open = plain_snap(pieces);
    // An odd number of open ends cannot be paired, so the shortest suspect goes and the ends are
    // gathered afresh, as the removal leaves the old pointers invalid.
    for (; open.size() % 2 == 1; open = plain_snap(pieces)) {
        std::vector<double> lengths;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Any other piece counts as 1, the length at which the closing is refused, so it is
            // not removed.
            lengths.push_back(suspects[i] ? path_length(pieces[i]) : 1);
        }
        const auto shortest = std::ranges::min_element(lengths) - lengths.begin();
        if (lengths[shortest] >= 1) return std::nullopt;
        pieces.erase(pieces.begin() + shortest);
        suspects.erase(suspects.begin() + shortest);
    }
    const std::optional<Pieces> joins = plain_joins(open, pieces);
    if (!joins) return std::nullopt;
    pieces.insert(pieces.end(), joins->begin(), joins->end());
    return pieces;
}

Pieces plain_chaining(Pieces free) {
    Pieces chains;
    while (!free.empty()) {
        Polyline& chain = chains.emplace_back(free.front());
        free.erase(free.begin());
        // The ends are gathered anew each time because a piece has left the list. The chain's own
        // start is not among them, so a closed chain simply runs out of partners.
        while (const auto end = plain_touching(chain.back(), ends_of(free))) {
            const auto piece = free.begin() + static_cast<std::ptrdiff_t>(*end / 2);
            if (*end % 2 == 1) std::ranges::reverse(*piece);
            // The first point is left out because it meets the end of the chain.
            chain.insert(chain.end(), piece->begin() + 1, piece->end());
            free.erase(piece);
        }
    }
    return chains;
}

/// Ends crowd round the nodes of a lattice, at distances that are exact: ties abound.
Pieces crowded_pieces(std::mt19937& random) {
    const auto side = 2 + random() % 8;
    const auto jitter = 1 + random() % 5;
    const auto coordinate = [&] {
        const auto node = static_cast<double>(random() % side);
        // Nodes lie 0.5 apart and the shifts are multiples of 1/256: one or two steps are below
        // 0.01, three are above it. Such fractions are held exactly, so equal distances really
        // compare as equal.
        return node / 2 + static_cast<double>(random() % jitter) / 256;
    };
    Pieces pieces(1 + random() % 30);
    for (Polyline& piece : pieces) {
        piece.resize(2 + random() % 2);
        for (Vec2& point : piece) point = Vec2{coordinate(), coordinate()};
    }
    return pieces;
}

TEST(Searches, AgreeExactlyWithThePlainOnes) {
    std::mt19937 random(1);
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        const Pieces pieces = crowded_pieces(random);
        const std::optional<Pieces> closed = fermcrb(pieces);
        ASSERT_EQ(closed, plain_closing(pieces)) << round;
        // When closing is refused the raw pieces are chained instead, so the chaining is tested in
        // every round.
        const Pieces& chained = closed ? *closed : pieces;
        ASSERT_EQ(tricrb(chained), plain_chaining(chained)) << round;
        refused += closed ? 0 : 1;
    }
    // Both outcomes must be well represented, or the comparison would say little about one of
    // them.
    EXPECT_GT(refused, 50);
    EXPECT_LT(refused, 750);
}

}  // namespace
}  // namespace fravel::edgechain
