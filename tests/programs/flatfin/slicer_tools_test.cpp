// The slicer's tool table and geometry, which need no part.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/records/fichbin.hpp"
#include "programs/flatfin/slicer/crossings.hpp"
#include "programs/flatfin/slicer/disc_index.hpp"
#include "programs/flatfin/slicer/discs.hpp"
#include "programs/flatfin/slicer/flatness.hpp"
#include "programs/flatfin/slicer/gbtool.hpp"
#include "programs/flatfin/slicer/geometry.hpp"
#include "programs/flatfin/slicer/lecgri.hpp"
#include "programs/flatfin/slicer/profil.hpp"
#include "tests/kit/patterns.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::flatfin {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

// Stands between two strokes of an outline, or in a grid where a point is lacking.
constexpr Vec3 gap{separator, separator, separator};

TEST(ToolTable, RegistersEachToolOnce) {
    ToolTable tools;
    EXPECT_EQ(defout(tools, {3, 0}, 0, 0), 1);
    // The next float after 3 is already another tool, so shapes are told apart exactly and not
    // within a tolerance.
    EXPECT_EQ(defout(tools, {std::nextafter(3.0F, 4.0F), 0}, 0, 0), 2);
    // The third argument selects a numbering of its own, which starts again at 1.
    EXPECT_EQ(defout(tools, {2, 0}, 1, 0), 1);
    for (int i = 1; i <= 120; ++i) EXPECT_EQ(defout(tools, {1, 1.0F * i}, 0, 0), 2 + i);
    EXPECT_THAT(getout(tools, 5).profile.entries, IsEmpty());

    // With replacing_kind the new shape takes over number 1 instead of being added at the end.
    EXPECT_EQ(defout(tools, {7, 1}, 0, replacing_kind), 1);
    EXPECT_EQ(getout(tools, 1).shape, (ToolShape{7, 1}));
}

TEST(ToolTable, ProfilesFollowTheToolWhetherTabulatedOrComputed) {
    for (const ToolShape shape : {ToolShape{3, 0}, ToolShape{1, 2}}) {
        ToolTable tools;
        // Five entries of one shape that differ only in kind; the calls to valpro below ask for
        // number 5, the last.
        for (const int kind : {0, 1, 2, 3, 4}) defout(tools, shape, 0, kind);
        for (double from_axis = 0; from_axis < 2.9; from_axis += 0.1) {
            const double out = std::max(from_axis - shape.flat_radius, 0.0);
            // The corner arc begins where the flat ends. For corner radius 1 and flat radius 2, a
            // point 2.8 from the axis is 0.8 out, so the height is 10 + sqrt(1 - 0.64) = 10.6. The
            // loop stops short of the rim at 3, past which the root would have no value.
            const double truth = 10 + std::sqrt(std::pow(shape.corner_radius, 2) - out * out);
            // The lookups take the squared distance from the axis, which spares their callers a
            // root.
            EXPECT_NEAR(valpro1(tools, from_axis * from_axis, 10), truth, 0.002);
            EXPECT_NEAR(valpro(tools, 5, from_axis * from_axis, 10), truth, 0.002);
        }
        EXPECT_EQ(getout(tools, 1).profile.entries[31250], 0);
        EXPECT_EQ(valpro1(tools, 1e9, 0), beyond_rim);
        // A squared distance of 9.5 is just outside the rim at 3 * 3 = 9. Here valpro hands back
        // the given height unchanged, while valpro1 answers beyond_rim.
        EXPECT_EQ(valpro(tools, 5, 9.5, 10), 10);
    }
    EXPECT_NEAR(calpro({3, 0}, 0.5).at(0), 2.5, 1e-5);
    EXPECT_NEAR(sqrtab(tabsqr(3), 16), 4, 1e-4);
    EXPECT_EQ(sqrtab(tabsqr(3), 10000), 100);
}

TEST(OpenUnits, AreListedWithTheNextFreeOne) {
    const kit::Scratch scratch;
    // Forked so that the open unit stays out of the test process and the printed list can be
    // captured. Unit 2 is taken, so the next free one is 1.
    const kit::Outcome outcome = scratch.run_forked([] {
        const auto unit = foundation::fb_open_seq("list.bin", foundation::OpenMode::create, 2);
        lstunit();
    });
    EXPECT_THAT(outcome.out, kit::MatchesRegex(" unit ouvert +2 +list.bin +\n nunit  num +1 +1\n"));
}

TEST(SlicerGeometry, RotationsAndCrossings) {
    // The two points only give a direction, here (3, 4) of length 5, which is turned onto the x
    // axis. The matrix does not move the point by (1, 1).
    EXPECT_LT(distance(rotpt({3, 4}, matrot({1, 1}, {4, 5})), Vec2d(5, 0)), 1e-12);
    EXPECT_LT(distance(rotret({0, 5}, matdir({1, 1}, {4, 5})), Vec2d(3, 4)), 1e-12);
    const Matrix3d quarter_right = matrot({0, 0}, {0, 1});
    // A Box2 is given as its x range and then its y range. The quarter turn takes (x, y) to (y,
    // -x), so y from 3 to 5 becomes x, and x from 1 to 2 becomes y from -2 to -1.
    EXPECT_EQ(boxrot({{1, 2}, {3, 5}}, quarter_right), (Box2{{3, 5}, {-2, -1}}));
    EXPECT_TRUE(recbox({{1, 2}, {3, 5}}, {{5, 6}, {8, 9}}, {0, 1}));
    EXPECT_EQ(appmat({1, 2, 3}, quarter_right), Vec3d(2, -1, 3));
    // The marker no_matrix in the first entry means that the point passes through unchanged.
    EXPECT_EQ(appmat({1, 2, 3}, {Vec3d(no_matrix, 0, 0)}), Vec3d(1, 2, 3));

    EXPECT_EQ(cosvir({0, 0}, {2, 0}, {1, 0}), -1);
    // Two equal points give no direction, and the answer is then 1, as for going straight on.
    EXPECT_EQ(cosvir({0, 0}, {0, 0}, {-1, 0}), 1);
    // Squared distance to the endless line through the first two points: 3 * 3 + 4 * 4 = 25,
    // although height 9 is far past both.
    EXPECT_EQ(d2lig3({0, 0, 0}, {0, 0, 2}, {3, 4, 9}), 25);
    EXPECT_EQ(parseg({{0, 0}, {4, 2}}, 3), 1.5);
    EXPECT_FALSE(parseg({{0, 0}, {4, 2}}, 4.1));
    // The second argument is a displacement, not an end point. The line enters the circle of
    // squared radius 25 at x = -4, where y is 3, and ends inside it at (0, 3, 10). With the
    // shorter displacement below it stops at x = -5 and misses.
    EXPECT_THAT(intcer({-10, 3, 0}, {10, 0, 10}, 25).value(),
                FieldsAre(Vec3(-4, 3, 6), Vec3(0, 3, 10)));
    EXPECT_FALSE(intcer({-10, 3, 0}, {5, 0, 0}, 25));

    // An end on the level counts as above it.
    EXPECT_FALSE(intz({0, 0, 2}, {1, 0, 3}, 2));
    // The end on the level is treated as slightly above it, which moves the crossing from 0 to
    // about 0.001.
    EXPECT_NEAR(intz({0, 0, 2}, {1, 0, 1}, 2).value().x, 0.001, 1e-5);
}

TEST(ToolCentre, LiesAlongTheUpwardNormalAndOutByTheFlatRadius) {
    // A normal that points down is turned up first: (0, 0.6, -0.8) becomes (0, -0.6, 0.8), corner
    // radius 5 gives (0, -3, 4), and flat radius 2 pushes it out to (0, -5, 4). Near the limits
    // other rules hold: an almost upright normal ignores even a flat radius of 50, and an almost
    // level one leaves the centre at the contact point.
    const struct {
        Vec3d normal;
        ToolShape tool;
        Vec3d centre;
    } cases[] = {
        {{0, 0, -1}, {2, 3}, {0, 0, 2}},      {{0.6, 0, 0.8}, {5, 0}, {3, 0, 4}},
        {{0, 0.6, -0.8}, {5, 2}, {0, -5, 4}}, {{0.002, 0, 1}, {1, 50}, {0.002, 0, 1}},
        {{1, 0, 0.0005}, {5, 2}, {0, 0, 0}},
    };
    for (const auto& [normal, tool, centre] : cases) {
        EXPECT_LT(distance(poscen({0, 0, 0}, normal, tool), centre), 1e-6) << normal.x;
    }
}

TEST(Flatness, TellsLevelAndUprightPlanesFromTheRest) {
    // A spread of 0.04 in height still counts as level, while a point 0.2 off the plane spoils an
    // upright one. Points on a single vertical line define no plane. Gaps affect neither the class
    // nor the top, and an empty outline has a top of -1e8.
    const struct {
        Polyline3 outline;
        FlatnessClass kind;
        float top;
    } cases[] = {
        {{{0, 0, 12}, {9, 0, 12.04}, gap, {9, 9, 12}}, FlatnessClass::level, 12.04F},
        {{{2, 0, 0}, {2, 9, 0}, gap, {2, 9, 5}, {2, 0, 5}}, FlatnessClass::vertical_plane, 5},
        {{{2, 0, 0}, {2, 9, 0}, {3, 9, 5}, {3, 0, 5}}, FlatnessClass::other, 5},
        {{{2, 0, 0}, {2, 9, 0}, {2, 9, 5}, {2.2, 4, 5}, {2, 0, 5}}, FlatnessClass::other, 5},
        {{{0, 0, 0}, {0, 0, 2}, {0, 0, 7}}, FlatnessClass::other, 7},
        {{}, FlatnessClass::other, -1e8F},
    };
    for (const auto& [outline, kind, top] : cases) {
        EXPECT_THAT(tstplan(outline), FieldsAre(kind, top));
    }
}

TEST(Crossings, OfCellsAndCurves) {
    const Polyline3 saddle{{0, 0, 1}, {2, 0, -1}, {0, 2, -1}, {2, 2, 1}};
    // All four sides of the cell are crossed, yet just one segment is expected.
    EXPECT_THAT(seccel(saddle, 2, 0), ElementsAre(FieldsAre(Vec2d(1, 0), Vec2d(0, 1))));
    const Polyline3 with_gap{{0, 0, -1}, {2, 0, -1}, gap, {0, 2, 1}, {2, 2, 1}, {4, 2, -1}};
    // The second cell has the gap as a corner and gives nothing, even though its upper side
    // changes sign.
    EXPECT_THAT(seccel(with_gap, 3, 0), ElementsAre(FieldsAre(Vec2d(2, 1), Vec2d(0, 1))));

    const Polyline3 waves{{0, 8, 1}, {0, 6, -1}, {0, 4, 1}, {0, 2, -1}, {0, 0, 1}};
    // Crossings at y = 7, 5, 3 and 1 are ordered by rising y and then joined two by two.
    EXPECT_THAT(seccrb(waves, 0), ElementsAre(FieldsAre(Vec2d(0, 1), Vec2d(0, 3)),
                                              FieldsAre(Vec2d(0, 5), Vec2d(0, 7))));
    // Four points leave three crossings, and an odd number cannot be paired, so nothing is
    // returned.
    EXPECT_THAT(seccrb(std::span(waves).first(4), 0), IsEmpty());
    const Polyline3 touching{{0, 8, -1}, {0, 7.5, 0}, {0, 7, -1}, {0, 5, 1}, {0, 3, -1}};
    // The curve only touches the level at y = 7.5, which must not add a segment or upset the
    // pairing.
    EXPECT_THAT(seccrb(touching, 0), ElementsAre(FieldsAre(Vec2d(0, 4), Vec2d(0, 6))));
}

TEST(OutlineSampling, HasAStepForEveryTool) {
    EXPECT_NEAR(pasout({3, 0}), 0.0144, 1e-4);
    EXPECT_NEAR(pasout({1, 2}), 0.179, 1e-3);
    // A flat radius below zero counts as zero, and a negative corner radius still gets a step of
    // at least 0.004.
    EXPECT_EQ(pasout({3, -1}), pasout({3, 0}));
    EXPECT_GE(pasout({-3, 0}), 0.004);
}

TEST(Profile, FollowsTheHighestBoundaryInTheBand) {
    // The line at 1.5 lies above the band, which ends at 1, and must be ignored. The disc reaches
    // up to -0.1 and so stands out of the line at -0.5, and from x = 2 on the line at 0 is
    // highest.
    const Obstacles obstacles{{{{3, -0.5}, {-1, -0.5}}, {{0, 1.5}, {3, 1.5}}, {{2, 0}, {3, 0}}},
                              {{{1, -0.7}, 0.6}}};
    const auto distance_from_truth = [](Vec2d point) {
        if (point.x >= 2) return std::abs(point.y);
        return std::abs(std::min(point.y + 0.5, distance(point, Vec2d(1, -0.7)) - 0.6));
    };
    const std::vector<Vec2d> profile = profil(obstacles, {0, -2}, {2.5, 1});
    EXPECT_EQ(profile.front().x, 0);
    EXPECT_NEAR(profile.back().x, 2.5, 0.01);
    // Limits the number of points as well, so that closeness is not bought with a very dense
    // profile.
    EXPECT_LT(profile.size(), 30);
    for (std::size_t i = 1; i < profile.size(); ++i) {
        const Vec2d middle = lerp(profile[i - 1], profile[i], 0.5);
        // At x = 2 the profile jumps between two heights, so middles beside the jump are on
        // neither and are not measured.
        if (std::abs(middle.x - 2) > 0.01) {
            EXPECT_LT(distance_from_truth(middle), 0.003) << middle.x;
        }
    }
}

/// The height search over every disc, in order of decreasing top.
Vec2d scan_every_disc(std::span<const Disc> ordered, Vec2d point, double ceiling) {
    for (const Disc& disc : ordered) {
        // Tops only fall from here on and the point only rises, so no later disc can lift it.
        if (disc.top() < point.y) break;
        const double aside = disc.centre.x - point.x;
        // Also passes over every disc of negative radius.
        if (std::abs(aside) > disc.radius) continue;
        // The added 4e-6 keeps the root above zero: at the very edge of a disc the height is 0.002
        // over its centre.
        const double w =
            disc.centre.y + std::sqrt(disc.radius * disc.radius - aside * aside + 4e-6);
        if (w > point.y && w < ceiling) point.y = w;
    }
    return point;
}

/// The discs of a tall edge that leans a little: millions of them nearly coincide in a section.
std::vector<Disc> leaning_edge(Vec2d foot, Vec2d lean, int samples, double radius) {
    std::vector<Disc> discs;
    for (int i = 0; i < samples; ++i) {
        // Radii grow by 0.01 per disc until they reach the full one, so with radius 3.5 the first
        // 350 discs are smaller.
        const double rounded = std::min(radius, 0.01 * i);
        discs.push_back({foot + (static_cast<double>(i) / samples) * lean, rounded});
    }
    return discs;
}

std::vector<Disc> scattered(unsigned seed, int count) {
    std::mt19937 dice(seed);
    std::uniform_real_distribution<double> where(-4, 4);
    std::uniform_real_distribution<double> radius(-3, 3);
    std::vector<Disc> discs;
    for (int i = 0; i < count; ++i) {
        // Radii are drawn from -3 to 3, so about half the discs have no size and must be skipped.
        discs.push_back({{where(dice), where(dice)}, radius(dice)});
        // Twins and equal tops, whose order is that given.
        if (i % 7 == 0) discs.push_back(discs.back());
        // Raising the centre by 0.25 and shrinking the radius by as much keeps the top: 1 + 2 and
        // 1.25 + 1.75 are both 3.
        if (i % 11 == 0)
            discs.push_back({discs.back().centre + Vec2d(0.5, 0.25), discs.back().radius - 0.25});
    }
    return discs;
}

TEST(DiscIndex, FindsTheHeightsOfTheScanOverEveryDisc) {
    const std::vector<std::vector<Disc>> cases{
        {},
        {{{0, 0}, 1}},
        {{{0, 0}, 1}, {{0, 0.5}, -5}},  // A disc of no size reaches nowhere, however large.
        std::vector<Disc>(500, {{0.5, -3}, 3}),
        leaning_edge({-1, -4}, {2, 0.5}, 20000, 3.5),
        leaning_edge({2, -2}, {-0.001, 0.002}, 5000, 1.5),
        scattered(1, 3000),
        scattered(2, 40),
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const DiscIndex index(cases[k]);
        std::vector<Disc> ordered = cases[k];
        // Has to be stable, as discs of equal top are to be visited in the order given.
        std::ranges::stable_sort(ordered, std::greater(), &Disc::top);
        int differences = 0;
        // A step of one sixteenth is exact in binary, so the columns do not drift and the last one
        // is exactly 6.
        for (double u = -6; u <= 6; u += 0.0625) {
            for (const double start : {-2.0, -0.5, 0.75}) {
                // Some ceilings lie below the start; the point must then come back as it was.
                for (const double ceiling : {-0.25, 1.0, 3.5}) {
                    const Vec2d found = index.hautdisq({u, start}, ceiling);
                    const Vec2d truth = scan_every_disc(ordered, {u, start}, ceiling);
                    // Compared without tolerance: the index has to reach the same result to the
                    // last bit.
                    if (found == truth) continue;
                    // Only the first difference is described, and the count after the loops tells
                    // how many there were.
                    if (++differences == 1)
                        ADD_FAILURE() << "case " << k << " at " << u << ", " << start << ": "
                                      << found.y << " for " << truth.y;
                }
            }
        }
        EXPECT_EQ(differences, 0) << "case " << k;
    }
}

}  // namespace
}  // namespace fravel::flatfin
