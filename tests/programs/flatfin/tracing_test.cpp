/*
 * Checks trace_sections against PlainTracer, a slow second tracer whose sections must be equal to
 * it in points and order. ends_of turns regions into run ends, which PlainTracer files in four
 * lists: 0 and 1 for the starts and ends of the x sweep, 2 and 3 for those of the y sweep. A chain
 * begins at two neighbours of one list, grows forwards and then backwards, and uses up the ends it
 * passes by clearing their free flag. Two further tests pin down small results directly.
 */
#include "programs/flatfin/levels/tracing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/kit/sweeps.hpp"

namespace fravel::flatfin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

RunEnds ends_of(const std::vector<kit::FlatRegion>& regions, double step) {
    RunEnds ends;
    for (const std::size_t axis : {0, 1}) {
        std::vector<Vec2>& sweep = axis == 0 ? ends.x_sweep : ends.y_sweep;
        for (const kit::FlatRun& run : kit::sweep(regions, axis, step)) {
            // The start and the end of a run go in side by side, because PlainTracer tells them
            // apart by even and odd index.
            sweep.insert(sweep.end(), {Vec2(run.start.xy()), Vec2(run.end.xy())});
        }
    }
    return ends;
}

/// The tracing without an index: every search walks a whole list, and the search for a start
/// begins again after every chain.
class PlainTracer {
public:
    PlainTracer(const RunEnds& ends, double step) : q_(step) {
        for (std::size_t i = 0; i < ends.x_sweep.size(); ++i) add(i % 2, ends.x_sweep[i]);
        for (std::size_t i = 0; i < ends.y_sweep.size(); ++i) add(2 + i % 2, ends.y_sweep[i]);
        for (auto& list : lists_) {
            for (End& end : list) {
                // An end without a neighbour in its own list takes no part in the tracing. For q_
                // = 0.5 a neighbour lies 0.01 to 0.52 across, at most 1.5 along and less than 1.58
                // away; two ends on one sweep line, 0 apart across, do not count.
                end.free = std::ranges::any_of(list, [&](const End& other) {
                    const Vec2d gap = offset(end.list, end.at, other.at);
                    return std::abs(gap.x) >= 0.01 && std::abs(gap.x) <= q_ + 0.02 &&
                           std::abs(gap.y) <= 3 * q_ && dot(gap, gap) < 10 * q_ * q_;
                });
            }
        }
    }

    std::vector<Section> trace() {
        std::vector<Section> sections;
        while (const auto start = find_start()) {
            const auto [a, c] = *start;
            Polyline forward{a->at};
            a->free = false;
            link(forward, *c);
            extend(forward, a->at, c);
            Polyline backward{a->at};
            a->free = false;
            extend(backward, c->at, a);
            // Both halves begin with the point of a, so the reversed backward half stops at rend()
            // - 1 to leave it out.
            forward.insert(forward.begin(), backward.rbegin(), backward.rend() - 1);
            sections.push_back({forward, a->list == 1 || a->list == 2});
        }
        return sections;
    }

private:
    // Chains hold pointers to these, so the lists must not grow once tracing has begun.
    struct End {
        std::size_t list;
        Vec2 at;
        bool free = true;
    };

    void add(std::size_t list, Vec2 at) { lists_.at(list).push_back({list, at}); }
    static std::size_t other(std::size_t list) { return list < 2 ? 2 : 0; }

    /// In x across the sweep lines of a list, in y along them.
    static Vec2d offset(std::size_t list, Vec2d from, Vec2d to) {
        const Vec2d gap = to - from;
        return list < 2 ? gap : Vec2d(gap.y, gap.x);
    }

    std::optional<std::pair<End*, End*>> find_start() {
        for (auto& list : lists_) {
            for (End& start : list) {
                End* partner = start.free ? partner_of(start) : nullptr;
                // extend leaves both tips of a chain free, so the same pair could turn up after
                // every chain; traced_ refuses it the second time, which lets trace() end. The
                // pair is recorded last, after the other conditions hold.
                if (partner && ends_in_cell(start) < 2 && traced_.emplace(&start, partner).second) {
                    return std::pair(&start, partner);
                }
            }
        }
        return std::nullopt;
    }

    static void keep_nearest(End*& nearest, End& end, Vec2 to) {
        if (!nearest || distance_squared(end.at, to) < distance_squared(nearest->at, to)) {
            nearest = &end;
        }
    }

    End* partner_of(const End& start) {
        End* nearest = nullptr;
        for (End& end : lists_.at(start.list)) {
            const Vec2d gap = offset(start.list, start.at, end.at);
            // Across, the range is one-sided: a partner lies on a later sweep line, so a pair is
            // found from one of its ends only.
            if (end.free && gap.x >= 0.01 && gap.x <= 1.01 * q_ && std::abs(gap.y) <= 1.01 * q_) {
                keep_nearest(nearest, end, start.at);
            }
        }
        return nearest;
    }

    int ends_in_cell(const End& start) {
        // The first end of the crossing sweep fixes where its lines lie, so that list must not be
        // empty.
        const Vec2 origin = lists_.at(other(start.list)).front().at;
        int k = static_cast<int>(offset(start.list, origin, start.at).y / q_);
        if (k <= 0) --k;
        int count = 0;
        for (const std::size_t list : {other(start.list), other(start.list) + 1}) {
            for (const End& end : lists_.at(list)) {
                const double across = offset(start.list, start.at, end.at).x;
                const double along = offset(start.list, origin, end.at).y - k * q_;
                count += end.free && std::min(across, along) >= -0.001 &&
                         std::max(across, along) <= q_ + 0.001;
            }
        }
        return count;
    }

    // Names the crossing list that may hold corners between p and q, or none if the step along the
    // sweep lines is at most 0.1 q_. From list 0 a step of (0.5, 0.4) is rising and gives list 3;
    // (0.5, -0.4) gives list 2.
    std::optional<std::size_t> side(std::size_t list, Vec2 p, Vec2 q) const {
        const Vec2d gap = offset(list, p, q);
        if (std::abs(gap.y) <= 0.1 * q_) return std::nullopt;
        const bool rising = (gap.x < 0) == (gap.y < 0);
        return (rising ? std::array{3, 2, 1, 0} : std::array{2, 3, 0, 1}).at(list);
    }

    std::vector<End*> in_box(std::size_t list, Vec2 p, Vec2 q) {
        const auto between = [this](double value, double a, double b) {
            return value >= std::min(a, b) - 0.1 * q_ && value <= std::max(a, b) + 0.1 * q_;
        };
        std::vector<End*> found;
        for (End& end : lists_.at(list)) {
            if (!end.free || !between(end.at.x, p.x, q.x) || !between(end.at.y, p.y, q.y)) continue;
            // Ends within about 0.17 q_ of either point repeat it: they are used up, not returned.
            if (std::min(distance(end.at, p), distance(end.at, q)) < std::sqrt(0.03) * q_) {
                end.free = false;
            } else if (found.size() == 5) {
                // A sixth find stops the walk, so later ends near p or q stay free. The list order
                // therefore matters to the result.
                break;
            } else {
                found.push_back(&end);
            }
        }
        return found;
    }

    void link(Polyline& chain, End& next) {
        const Vec2 from = chain.back();
        if (const auto list = side(next.list, from, next.at)) {
            std::vector<End*> corners = in_box(*list, from, next.at);
            // More than two corners are ambiguous: none is added, and they stay free for other
            // chains.
            if (corners.size() > 2) corners.clear();
            // With the stable sort, this puts the later of two equally distant corners first.
            std::ranges::reverse(corners);
            std::ranges::stable_sort(corners, {}, [&](End* e) { return distance(from, e->at); });
            for (End* corner : corners) {
                chain.push_back(corner->at);
                corner->free = false;
            }
        } else {
            for (End* end : in_box(other(next.list), from, next.at)) end->free = false;
            for (End* end : in_box(other(next.list) + 1, from, next.at)) end->free = false;
        }
        chain.push_back(next.at);
        next.free = false;
    }

    End* successor(std::size_t list, Vec2 b, Vec2 c, double duplicate) {
        End* nearest = nullptr;
        int candidates = 0;
        for (End& end : lists_.at(list)) {
            const Vec2d gap = offset(list, c, end.at);
            if (!end.free || std::abs(gap.x) < 0.01 || std::abs(gap.x) > 1.9 * 1.01 * q_) continue;
            if (std::abs(gap.y) > 1.3 * 1.01 * q_) continue;
            // For the duplicate of 0.03 q_² this uses up ends within about 0.17 q_ of c.
            if (dot(gap, gap) < duplicate) {
                // A cosine of at least 0.5 lets the chain turn by up to 60 degrees. Only the first
                // ten candidates in list order compete.
                end.free = false;
            } else if (dot(c - b, end.at - c) / (distance(b, c) * length(gap)) >= 0.5) {
                if (++candidates > 10) break;
                keep_nearest(nearest, end, c);
            }
        }
        return nearest;
    }

    void extend(Polyline& chain, Vec2 b, End* c) {
        for (;;) {
            // The chain's own list comes first; only if it has nothing does the search cross over.
            // There 1e-8 uses up no end, since a gap of 0.01 across already squares to 1e-4.
            End* next = successor(c->list, b, c->at, 0.03 * q_ * q_);
            if (next) {
                link(chain, *next);
            } else if (const auto list = side(c->list, b, c->at);
                       list && (next = successor(*list, b, c->at, 1e-8))) {
                chain.push_back(next->at);
                next->free = false;
            } else {
                // The tip is released so that another chain can end or start here.
                c->free = true;
                return;
            }
            b = c->at;
            c = next;
        }
    }

    double q_;
    std::array<std::vector<End>, 4> lists_;
    std::set<std::pair<End*, End*>> traced_;
};

/// Slivers and specks all over each other: many starts fail at first and succeed later.
std::vector<kit::FlatRegion> clutter(unsigned seed) {
    std::mt19937 engine(seed);
    // Taking the remainder by hand gives the same numbers with every standard library, unlike the
    // standard distributions.
    const auto up_to = [&engine](double most) { return most * (engine() % 10007) / 10007; };
    std::vector<kit::FlatRegion> regions;
    for (int i = 0; i < 25; ++i) {
        const std::array v{up_to(6), up_to(2), up_to(180), up_to(12), up_to(12)};
        regions.push_back({kit::placed(kit::rectangle({}, {v[0], v[1]}), v[2], {v[3], v[4]})});
    }
    return regions;
}

TEST(Tracing, AgreesWithThePlainSearch) {
    for (unsigned seed = 0; seed < 40; ++seed) {
        const RunEnds ends =
            ends_of(seed < 4 ? std::vector{kit::random_region(seed)} : clutter(seed), 0.5);
        const std::vector<Section> sections = trace_sections(ends, 0.5);
        // Two empty results would agree as well, so there must be something to compare.
        ASSERT_GT(sections.size(), 1);
        EXPECT_TRUE(sections == PlainTracer(ends, 0.5).trace()) << "seed " << seed;
    }
}

TEST(Tracing, ChainOfTwoPointsIsKeptOnce) {
    // The two ends of the y run have no neighbours and start no chain; they only supply the origin
    // that ends_in_cell needs.
    const RunEnds ends{{{0, 0}, {0, 5}, {1, 0}, {1, 5}}, {{20, 20}, {30, 20}}};
    EXPECT_THAT(trace_sections(ends, 1),
                ElementsAre(Section{{{0, 0}, {1, 0}}, false}, Section{{{0, 5}, {1, 5}}, true}));
}

TEST(Tracing, FindsNothingWithoutASweepStep) {
    EXPECT_THAT(trace_sections(ends_of({{kit::circle({}, 10)}}, 0.5), 0), IsEmpty());
}

}  // namespace
}  // namespace fravel::flatfin
