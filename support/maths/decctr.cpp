#include <algorithm>
#include <array>
#include <limits>

#include "support/maths/circles.hpp"
#include "support/maths/offset.hpp"
#include "support/maths/point_lists.hpp"
#include "support/maths/primitives.hpp"
#include "support/maths/proximity.hpp"
#include "support/maths/thinning.hpp"

namespace fravel::support {
namespace {

constexpr double chord_tolerance = 0.01;

constexpr std::size_t most_raw_points = 19950;
constexpr std::size_t most_candidates = 20000;
constexpr std::size_t most_pieces = 499;

/// How far an attempt departs from what was asked for.
enum class Effort {
    exact,
    widened,     ///< Links get some play, and the one most nearly along an edge is preferred.
    simplified,  ///< Also, the contour is simplified and a short link may pass close to it.
};

struct Attempt {
    double extra_distance;
    Effort effort;
};

constexpr std::array attempts{
    Attempt{0, Effort::exact},         Attempt{0.05, Effort::widened},
    Attempt{0.25, Effort::simplified}, Attempt{0.45, Effort::simplified},
    Attempt{0.65, Effort::simplified}, Attempt{0.85, Effort::simplified},
    Attempt{1.05, Effort::simplified},
};

bool is_closed(std::span<const Vec2> contour) {
    return !contour.empty() && contour.front() == contour.back();
}

/// The edges moved to the left, and arcs across the gaps that right turns open between them. At a
/// left turn the moved edges cross, and nothing joins them. Nothing when the table is full.
std::optional<std::vector<Segment2>> raw_offset(std::span<const Vec2> contour, double offset) {
    struct Edge {
        Segment2 original;
        Segment2 moved;
    };
    std::vector<Edge> edges;
    for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
        const Segment2 edge = segment_of(contour, i);
        if (const auto moved = decsgt(Side::left, edge, offset)) edges.push_back({edge, *moved});
    }

    std::vector<Segment2> raw;
    std::size_t points = 0;
    const auto turn_corner = [&](const Edge& before, const Edge& after) {
        if (cotept(before.original, after.original.to) != Side::right) return;
        const Polyline arc = arcdec(chord_tolerance, {after.original.from, offset},
                                    {before.moved.to, after.moved.from});
        for (std::size_t i = 0; i + 1 < arc.size(); ++i) raw.push_back(segment_of(arc, i));
        points += arc.size() - 2;
    };
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (i > 0) turn_corner(edges[i - 1], edges[i]);
        raw.push_back(edges[i].moved);
        points += 2;
        if (points > most_raw_points) return std::nullopt;
    }
    if (is_closed(contour) && !edges.empty()) turn_corner(edges.back(), edges.front());
    return raw;
}

/// One attempt at the offset of one contour.
class ContourOffset {
public:
    ContourOffset(std::span<const Vec2> contour, std::optional<Orientation> orientation,
                  double offset, Effort effort)
        : contour_(contour), orientation_(orientation), offset_(offset), effort_(effort) {}

    OffsetLoops build() {
        const auto raw = raw_offset(contour_, offset_);
        const auto candidates = raw ? clear_crossings(*raw) : std::nullopt;
        if (!candidates) return {{}, OffsetError::table_full};
        if (candidates->empty()) return {};

        const std::vector<Polyline> pieces = cut_into_pieces(*candidates);
        if (pieces.size() > most_pieces) return {{}, OffsetError::table_full};
        return link_into_loops(pieces);
    }

private:
    /// The corners of the offset: the points where the raw offset meets itself clear of the
    /// contour. Taking a segment's partners from the last to the next finds them in order along it.
    std::optional<Polyline> clear_crossings(std::span<const Segment2> raw) {
        constexpr double same_point = 0.01;
        Polyline found;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const Box2 box = box_around(raw[i]);
            for (std::size_t j = raw.size() - 1; j > i; --j) {
                if (!box.overlaps(box_around(raw[j]), same_point)) continue;
                const auto point = intsgt(raw[i], raw[j]);
                if (!point || !is_clear(*point)) continue;
                if (found.empty() || !agree(*point, found.back(), same_point)) {
                    found.push_back(*point);
                }
            }
            if (found.size() >= most_candidates) return std::nullopt;
        }
        if (is_closed(contour_) && !found.empty()) found.push_back(found.front());
        return found;
    }

    bool is_clear(Vec2 point) {
        if (last_obstacle_ && distance(point, *last_obstacle_) < offset_ - chord_tolerance) {
            return false;
        }
        if (orientation_) {
            const bool island = *orientation_ == Orientation::clockwise;
            if (!ptdans(point, contour_, island ? Locus::outside : Locus::inside)) return false;
        }
        last_obstacle_ = ptproc(chord_tolerance, contour_, point, offset_);
        return !last_obstacle_;
    }

    /// Leaves out the candidates that double back, and cuts where the way to the next is blocked.
    std::vector<Polyline> cut_into_pieces(std::span<const Vec2> candidates) {
        constexpr double long_way_in = 1;
        constexpr double long_way_on = 0.5;
        const std::size_t usual_reach = std::clamp<std::size_t>(candidates.size(), 3, 13) - 3;
        std::size_t reach = usual_reach;
        std::vector<Polyline> pieces(1);
        Vec2 last_kept = candidates.front();
        for (std::size_t i = 0; i + 1 < candidates.size(); ++i) {
            const Segment2 onward = segment_of(candidates, i);
            const bool piece_ends = is_blocked(onward, offset_);
            const bool true_corner = distance(last_kept, onward.from) > long_way_in &&
                                     length(onward.direction()) > long_way_on;
            // The way out of a slot as wide as the cutter doubles back too, and has no short cut.
            if (!true_corner && boucle(candidates, i, reach) &&
                (piece_ends || !sgproc(offset_, contour_, {last_kept, onward.to}).meets_contour)) {
                ++reach;
            } else {
                pieces.back().push_back(last_kept = onward.from);
                reach = usual_reach;
            }
            if (piece_ends && !pieces.back().empty()) pieces.emplace_back();
        }
        pieces.back().push_back(candidates.back());
        return pieces;
    }

    OffsetLoops link_into_loops(std::span<const Polyline> pieces) {
        OffsetLoops result;
        std::vector<bool> used(pieces.size());
        for (std::size_t first = 0; first < pieces.size(); ++first) {
            if (used[first]) continue;
            Polyline loop;
            for (std::optional next = first; next; next = successor(pieces, used, *next)) {
                used[*next] = true;
                loop.insert(loop.end(), pieces[*next].begin(), pieces[*next].end());
            }
            if (!can_close({loop.back(), loop.front()})) return {{}, OffsetError::not_closed};
            loop.push_back(loop.front());
            result.loops.push_back(std::move(loop));
        }
        return result;
    }

    /// The free piece whose start is nearest by an open way; never the one just before `last`.
    std::optional<std::size_t> successor(std::span<const Polyline> pieces,
                                         const std::vector<bool>& used, std::size_t last) {
        constexpr double short_link = 3;
        std::optional<std::size_t> best;
        double least_size = std::numeric_limits<double>::infinity();
        double least_angle = BandTest::no_angle;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Segment2 link{pieces[last].back(), pieces[i].front()};
            const double size = length(link.direction());
            if (used[i] || i + 1 == last || size > least_size) continue;

            const bool forgiven = effort_ == Effort::simplified && size < short_link;
            if (is_blocked(link, link_radius()) && !forgiven) continue;
            if (effort_ != Effort::exact && last_angle_ >= least_angle) continue;
            best = i;
            least_size = size;
            least_angle = last_angle_;
        }
        return best;
    }

    /// A long closing segment must be open and also keep near the contour, as an offset does.
    bool can_close(Segment2 closure) {
        constexpr double widest_stray = 0.2;
        if (is_blocked(closure, link_radius())) return false;
        if (length(closure.direction()) < std::min(offset_, 1.0)) return true;
        return std::ranges::all_of(std::array{0.5, 0.75, 0.25}, [&](double t) {
            return ptproc(chord_tolerance, contour_, closure.at(t), offset_ + widest_stray)
                .has_value();
        });
    }

    [[nodiscard]] double link_radius() const {
        constexpr double play = 0.02;
        return 0.9999 * (effort_ == Effort::exact ? offset_ : offset_ - play);
    }

    bool is_blocked(Segment2 way, double radius) {
        const BandTest test = sgproc(radius, contour_, way);
        last_angle_ = test.least_angle.value_or(last_angle_);
        return test.meets_contour;
    }

    std::span<const Vec2> contour_;
    std::optional<Orientation> orientation_;
    double offset_;
    Effort effort_;

    /// The point of the contour that ruled out a candidate, and likely the next one too.
    std::optional<Vec2> last_obstacle_;

    /// Of the last way long enough to be tested; a shorter one is ranked by it too.
    double last_angle_ = 0;
};

}  // namespace

bool boucle(std::span<const Vec2> chain, std::size_t number, std::size_t reach) {
    constexpr double near = 0.05;
    if (chain.size() < 5 || number == 0 || number + 1 >= chain.size()) return false;

    const Vec2 point = chain[number];
    // Over the last `count` segments that end before point `end`.
    const auto falls_back = [&](std::size_t end, std::size_t count) {
        for (std::size_t to = end - 1; to > 0 && end - to <= count; --to) {
            if (to == number || to - 1 == number) continue;
            const auto foot = prjsgt(point, segment_of(chain, to - 1));
            if (foot && distance(point, *foot) < near) return true;
        }
        return false;
    };
    return falls_back(number, reach) ||
           (number + 1 < reach && falls_back(chain.size(), reach - number));
}

OffsetLoops decctr(std::optional<Orientation> orientation, double distance,
                   std::span<const Vec2> contour) {
    if (!(distance > 0)) return {};
    Polyline outline = copctr(contour);
    for (const auto [extra_distance, effort] : attempts) {
        if (effort == Effort::simplified) outline = redctr(outline);
        OffsetLoops offset =
            ContourOffset(outline, orientation, distance + extra_distance, effort).build();
        if (offset.error != OffsetError::not_closed) return offset;
    }
    return {{}, OffsetError::not_closed};
}

}  // namespace fravel::support
