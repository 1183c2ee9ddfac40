/*
 * Checks normals, radii, distances, thinning and point counts against figures worked by hand, and
 * chaining against a slow reference. For chaining, a generator makes random pieces, `listed`
 * flattens them into one list with separators for `chnpol`, and `chained_plainly` gets the same
 * pieces unflattened. Both results must be equal point for point, so the reference also settles
 * ties, tolerance limits and closing. One random engine feeds both the generator and `listed`, so
 * an extra draw in either changes the lists that follow.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "surface/geometry/point_counts.hpp"
#include "surface/geometry/polylines.hpp"
#include "surface/geometry/primitives.hpp"
#include "tests/surface/fixtures.hpp"

namespace fravel::surface {
namespace {

using testing::ElementsAre;

constexpr Vec3 gap{separator, separator, separator};

TEST(Primitives, NormalsPointUpAndRememberTheirTurn) {
    // The sides from the first corner have the cross product (15, 0, -20) of length 25, hence
    // (0.6, 0, -0.8). That points down, so `direction` is its opposite and `oriented()` turns it
    // back.
    const Triangle clockwise{{0, 0, 0}, {0, 5, 0}, {4, 0, 3}};
    for (const auto normal_of : {nor3pt, nortri, nortrs}) {
        const UpwardNormal normal = normal_of(clockwise).value();
        EXPECT_TRUE(near(normal.direction, {-0.6, 0, 0.8}));
        EXPECT_TRUE(near(normal.oriented(), {0.6, 0, -0.8}));
    }
    // The three functions refuse different triangles. A side of 0.009 is too short for all of
    // them, and one of 0.015 satisfies nor3pt alone. The sliver 18 long and 0.3 high is too flat
    // for nor3pt only. The upright triangle has a horizontal normal, which only nortrs refuses.
    const struct {
        Triangle triangle;
        bool has_plane, has_normal, has_slope;
    } cases[] = {
        {{{}, {0.009, 0, 0}, {0, 1, 0}}, false, false, false},
        {{{}, {0.015, 0, 0}, {0, 1, 0}}, true, false, false},
        {{{}, {9, 0, 0}, {18, 0.3, 0}}, false, true, true},
        {{{}, {9, 0, 0}, {18, 0, 0}}, false, false, false},
        {{{}, {9, 0, 0}, {0, 0, 9}}, true, true, false},
    };
    for (const auto& [triangle, has_plane, has_normal, has_slope] : cases) {
        EXPECT_EQ(nor3pt(triangle).has_value(), has_plane);
        EXPECT_EQ(nortri(triangle).has_value(), has_normal);
        EXPECT_EQ(nortrs(triangle).has_value(), has_slope);
    }
}

TEST(Primitives, RadiiAndDistancesHaveTheirMarkers) {
    const Arc arc{{3, 4, 5}, 10, 0, 0, {0, 1, 0}, {0, 0, 1}};
    EXPECT_NEAR(ray3pt(arc.at(1), arc.at(1.3), arc.at(1.6)), 10, 1e-9);
    // A marker replaces the radius when the middle point is a mere 0.00009 off the chord, and in
    // the next line when the outer points are 0.003 apart.
    EXPECT_EQ(ray3pt({}, {1, 0.00009, 0}, {2, 0, 0}), 999999);
    EXPECT_EQ(ray3pt({}, {0, 1, 0}, {0.003, 0, 0}), 999999);
    // The arc lies in the plane x = 3, so moving the middle point along x leaves the radius at 10.
    EXPECT_NEAR(ray2pt(arc.at(1), arc.at(1.3) + Vec3d(1, 0, 0), arc.at(2.6)), 10, 1e-9);
    EXPECT_EQ(ray2pt({}, {9, 1, 0}, {18, 1, 1}), 9999900);
    EXPECT_EQ(ray2pt({}, {0, 1, 1}, {0, 2, 2}), 9999999);

    EXPECT_EQ(dstseg({1, 3, 4}, {}, {2, 0, 0}), 5);
    // The foot of the perpendicular is at x = 3, past the end at 2, so the result is the marker
    // 1000 and not the distance 1.
    EXPECT_EQ(dstseg({3, 0, 0}, {}, {2, 0, 0}), 1000);
    // A segment as short as 0.009 counts as a point: the foot would be past its end here too, yet
    // the distance 5 comes back.
    EXPECT_EQ(dstseg({0, 3, 4}, {}, {0, 0.009, 0}), 5);
    // The second argument is the direction and the third a point of the line: from (0, 1, 0) the
    // offset is (9, 3, 4), of which (0, 3, 4) is across the line.
    EXPECT_EQ(dstdrt({9, 4, 4}, {1, 0, 0}, {0, 1, 0}), 5);
    EXPECT_EQ(dirpts({0, 2, 0}, {0, 7, 0})->offset, -2);
    EXPECT_EQ(cosang({}, {1, 0, 0}, {}), -1);
    // This path turns back like the one above, but its last step of 0.005 is too short to have a
    // direction, and the answer is 1.
    EXPECT_EQ(cosang({}, {1, 0, 0}, {0.995, 0, 0}), 1);

    // At abscissa 1 the segment has run 3/4 of its way from 4 to 0, so the ordinate is 1 + 8 * 3/4
    // = 7.
    EXPECT_EQ(intseg({{4, 1}, {0, 9}}, 1, 0.01), 7);
    EXPECT_EQ(intseg({{4, 1}, {0, 9}}, 4, 0.01), 1);
    EXPECT_EQ(intseg({{4, 1}, {0, 9}}, 4.1, 0.01), std::nullopt);
    // The abscissa is within the segment, but the segment spans only 0.005, less than the
    // tolerance, and so has no single ordinate.
    EXPECT_EQ(intseg({{4, 1}, {4.005, 9}}, 4, 0.01), std::nullopt);
}

TEST(Simpol, KeepsSeparatorsSharpTurnsAndEveryTwentiethPoint) {
    ContourPoints line;
    for (int i = 0; i < 30; ++i) line.emplace_back(i, 0, 0);
    EXPECT_THAT(simpol(line, 0.01), ElementsAre(line[0], line[20], line[29]));

    const ContourPoints list{gap,       {0, 0, 0}, {1, 0.1, 0}, {2, 0, 0},     gap,        gap,
                             {3, 0, 0}, gap,       {4, 0, 0},   {4.1, 0.1, 0}, {4.2, 0, 0}};
    ContourPoints expected = list;
    // Only (1, 0.1, 0) goes, being 0.1 off its chord with a gentle turn. The point (4.1, 0.1, 0)
    // is as close to its own chord but turns by a right angle. At 0.05 both are too far off to
    // drop.
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(simpol(list, 0.5), expected);
    EXPECT_EQ(simpol(list, 0.05), list);
}

/// `chnpol` by looking at every end each time.
ContourPoints chained_plainly(std::vector<Polyline3> pieces, double tolerance) {
    // Tolerances are compared with the sum of the coordinate differences, not with the straight
    // distance.
    const auto apart = [](Vec3d a, Vec3d b) {
        return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
    };
    ContourPoints result;
    while (!pieces.empty()) {
        Polyline3 chain = pieces.front();
        pieces.erase(pieces.begin());
        const std::size_t free_before = pieces.size();
        while (true) {
            double least = 1e9;
            std::size_t best = 0;
            // An even `end` is the front of piece `end / 2`, an odd one its back.
            for (std::size_t end = 0; end < 2 * pieces.size(); ++end) {
                const Polyline3& piece = pieces[end / 2];
                const double distance = apart(chain.back(), end % 2 ? piece.back() : piece.front());
                // With `<=` the last of several equally near ends wins. `<` would pick the first
                // and give other chains among ties.
                if (distance <= least) std::tie(least, best) = std::pair(distance, end);
            }
            // An end exactly at the tolerance does not join. With no pieces left, `least` is still
            // 1e9, which ends the loop before `best` is used.
            if (least >= tolerance) break;
            Polyline3 next = pieces[best / 2];
            pieces.erase(pieces.begin() + best / 2);
            if (best % 2) std::ranges::reverse(next);
            // The first point of the joined piece is dropped in favour of the chain's own end, so
            // a piece of one point is used up without adding anything.
            chain.insert(chain.end(), next.begin() + 1, next.end());
        }
        // Only a chain that has taken in another piece is closed; a single piece keeps its ends
        // even when they nearly meet.
        if (pieces.size() < free_before && apart(chain.front(), chain.back()) < tolerance) {
            chain.front() = chain.back();
        }
        result.insert(result.end(), chain.begin(), chain.end());
        result.push_back(gap);
    }
    return result;
}

/// The pieces of a list, with one or two separators between them and perhaps one before.
ContourPoints listed(const std::vector<Polyline3>& pieces, std::mt19937& random) {
    ContourPoints list;
    for (const Polyline3& piece : pieces) {
        list.insert(list.end(), list.empty() ? random() % 2 : 1 + random() % 2, gap);
        list.insert(list.end(), piece.begin(), piece.end());
    }
    return list;
}

/// A walk of small steps cut into pieces of two to four points, each one sharing its first point
/// with the last of the one before; shuffled, some reversed, and closed when `closes`.
std::vector<Polyline3> cut_walk(std::mt19937& random, Vec3d origin, double step, bool closes) {
    std::uniform_real_distribution<double> wobble(-step, step);
    Polyline3 walk{Vec3(origin)};
    for (int i = 0; i < 300; ++i) {
        // Steps are smallest along x, so many ends have nearly the same abscissa.
        walk.push_back(Vec3(Vec3d(walk.back()) +
                            Vec3d{wobble(random) / 8, wobble(random), wobble(random) / 4}));
    }
    if (closes) walk.push_back(walk.front());
    std::vector<Polyline3> pieces;
    for (std::size_t from = 0; from + 1 < walk.size();) {
        // The bound keeps the last piece inside the walk: with 301 points, `from` at 298 and a
        // draw of 2, `to` is 300 instead of 301.
        const std::size_t to = std::min(walk.size() - 1, from + 1 + random() % 3);
        pieces.emplace_back(walk.begin() + from, walk.begin() + to + 1);
        if (random() % 3 == 0) std::ranges::reverse(pieces.back());
        from = to;
    }
    std::ranges::shuffle(pieces, random);
    return pieces;
}

/// Pieces of one to four points, each coordinate one of `values` steps from the origin.
std::vector<Polyline3> on_a_lattice(std::mt19937& random, Vec3d origin, Vec3d step, int values) {
    // There may be no pieces at all, for which both chainings must give an empty list.
    std::vector<Polyline3> pieces(random() % 60);
    for (Polyline3& piece : pieces) {
        piece.resize(1 + random() % 4);
        for (Vec3& point : piece) {
            const auto lattice = [&](double along) {
                return along * static_cast<int>(random() % values);
            };
            point = Vec3(origin + Vec3d{lattice(step.x), lattice(step.y), lattice(step.z)});
        }
    }
    return pieces;
}

/// Chains forty lists of the given pieces, each as `chnpol` and as the plain search.
template <class MakePieces>
void expect_plain_chains(MakePieces make_pieces, double tolerance) {
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        const std::vector<Polyline3> pieces = make_pieces(random);
        ASSERT_EQ(chnpol(listed(pieces, random), tolerance), chained_plainly(pieces, tolerance))
            << "round " << round;
    }
}

constexpr Vec3d far_out{51234.5, -43210.25, 8765.5};

TEST(Chnpol, AgreesWithThePlainSearchAmongTies) {
    // On the unit lattice distances are whole numbers, so tolerance 1 joins only coinciding ends
    // and tolerance 2 also those 1 apart. The steps far out are 1/128 and 1/256, which add to the
    // origin without rounding and keep ties exact.
    const struct {
        const char* name;
        Vec3d origin, step;
        int values;
        double tolerance;
    } cases[] = {
        {"small lattice", {}, {1, 1, 1}, 6, 1},
        {"small lattice, wider tolerance", {}, {1, 1, 1}, 6, 2},
        {"one abscissa", {2, 1, 0}, {0, 0.005, 0.0025}, 9, 0.01},
        {"one abscissa far out", far_out, {0, 0.0078125, 0.00390625}, 5, 0.01},
        {"abscissae a quarter tolerance apart", {}, {0.0025, 0.005, 0}, 12, 0.01},
    };
    for (const auto& [name, origin, step, values, tolerance] : cases) {
        SCOPED_TRACE(name);
        expect_plain_chains(
            [&](std::mt19937& random) { return on_a_lattice(random, origin, step, values); },
            tolerance);
    }
}

TEST(Chnpol, AgreesWithThePlainSearchOnCutWalks) {
    const struct {
        const char* name;
        Vec3d origin;
        double step;
        bool closes;
    } cases[] = {
        {"open", {3, 1, 0}, 0.004, false},
        {"closed", {3, 1, 0}, 0.004, true},
        {"closed far out", far_out, 0.02, true},
        {"steps beyond the tolerance", {}, 0.03, false},
    };
    for (const auto& [name, origin, step, closes] : cases) {
        SCOPED_TRACE(name);
        expect_plain_chains(
            [&](std::mt19937& random) { return cut_walk(random, origin, step, closes); }, 0.01);
    }
}

TEST(PointCounts, FollowLengthAndCurvature) {
    Polyline3 line;
    Polyline3 arc;
    Polyline plane_arc;
    for (int i = 0; i <= 10; ++i) {
        line.emplace_back(7 * i, 0, 0);
        arc.push_back(Vec3(Arc{{}, 10}.at(i * 0.1)));
        plane_arc.emplace_back(std::cos(i * 0.1), std::sin(i * 0.1));
    }
    // The integer division gives 3, so five points are expected on the straight line.
    EXPECT_EQ(nbptcr(line, 0.005).count, 70 / 20 + 2);
    EXPECT_EQ(nbptcr(line, 0.005).length, 70);
    // On a radius of 10 the chord of sagitta 0.005 is 0.632 long.
    EXPECT_EQ(nbptcr(arc, 0.005).count, 15 + 2);
    // The unit arc with 10 as second argument gives the same 10 / 0.632, cut to 15, but with one
    // point added instead of two.
    EXPECT_EQ(nbptuv(plane_arc, 10, 1, 0.005), 15 + 1);
    EXPECT_EQ(nbptuv(plane_arc, 0.05, 1, 0.005), 0);

    // The path goes 4 out and 4 back with repeated points, yet the length reported is 0.01 and not
    // 8.
    const Polyline3 there_and_back{{}, {2, 0, 0}, {4, 0, 0}, {4, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(nbptcr(there_and_back, 0.005).length, 0.01);
}

}  // namespace
}  // namespace fravel::surface
