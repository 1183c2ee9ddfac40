// The slicer on a surface base, and the corners that it puts back.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <span>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/frames/reperef.hpp"
#include "foundation/space/segment.hpp"
#include "foundation/workzone/zone.hpp"
#include "programs/flatfin/slicer/calcoin.hpp"
#include "programs/flatfin/slicer/discs.hpp"
#include "programs/flatfin/slicer/geometry.hpp"
#include "programs/flatfin/slicer/inizon.hpp"
#include "programs/flatfin/slicer/secdro.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/patterns.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/surface_base.hpp"
#include "tests/kit/sweeps.hpp"
#include "tests/kit/tagged_files.hpp"
#include "tests/kit/tool_files.hpp"

namespace fravel::flatfin {
namespace {

using kit::BaseEntity;
using kit::SurfaceNode;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Writes small surface bases into a scratch zone and checks what the slicer makes of them, against
// positions worked out from plane slopes, straight edges and upright walls. The Slicer fixture
// loads a base with inizon in this process and passes the tables on to secdro, secbor or calcoin.
// The Corners fixture builds on it: it adds sweeps and tool parameters, runs the whole flatfin
// program and reads back its contour file or its complaint. The base has to be written before
// either of them reads it.
constexpr Box2 everywhere{{-999999, 999999}, {-999999, 999999}};
constexpr Vec3 gap{separator, separator, separator};

/// Upright walls, 10 high, round a counter-clockwise polygon.
std::vector<BaseEntity> walls(const kit::Polygon& polygon) {
    std::vector<BaseEntity> entities;
    // Starting from the last corner makes the first wall the one that closes the polygon.
    Vec2d from = polygon.back();
    for (const Vec2d to : polygon) {
        // The left of a counter-clockwise edge is the inside: from (0, 0) to (10, 0) this gives
        // (0, 1). A clockwise polygon would get normals that point outwards, and two equal corners
        // in a row would divide by zero.
        const Vec3 inwards(turned_left(to - from) / distance(from, to), 0);
        entities.push_back(kit::grid_entity(kit::sample_grid(3, 3, [&](double u, double v) {
            return SurfaceNode{Vec3(lerp(from, to, u), 10 * v), inwards};
        })));
        from = to;
    }
    return entities;
}

/// The plane z = -y from -10 to 10: it rises to the right of a line along x.
kit::Patch slope(int columns, int rows) {
    return kit::sample_grid(columns, rows, [](double u, double v) {
        const double unit = std::sqrt(0.5);
        return SurfaceNode{{20 * u - 10, 20 * v - 10, 10 - 20 * v}, {0, unit, unit}};
    });
}

class Slicer : public testing::Test {
protected:
    void write_base(const std::vector<BaseEntity>& entities) const {
        // One test may load several bases in turn, so the files of the last one go first and
        // nothing of it can mix with the new entities.
        for (const std::string name : {"part", "visu", "usib", "usis", "face", "dim"}) {
            kit::remove(scratch.zone("base" + name + ".bas"));
        }
        kit::write_surface_base(entities);
    }

    SlicerTables load(const std::vector<BaseEntity>& entities, ToolShape tool = {1, 0},
                      SlicerMode mode = SlicerMode::flat) const {
        write_base(entities);
        return inizon(everywhere, tool, mode);
    }

    /// Row length and rows of every patch.
    std::vector<std::pair<int, int>> patch_sizes(const BaseEntity& entity) const {
        const SlicerTables tables = load({entity});
        std::vector<std::pair<int, int>> sizes;
        // Patches are numbered from 1, so the last number equals the size.
        for (int i = 1; i <= tables.patches.size(); ++i) {
            sizes.emplace_back(lipav(tables, i).row_length, lipav(tables, i).rows);
        }
        return sizes;
    }

    const kit::Scratch scratch;
};

/// Expects the boundary to run straight along x at `y`, as seen from a line just beside it.
void expect_boundary(const SlicerTables& tables, float level, double x, double y) {
    // The line runs 0.3 beside the expected boundary, so points found at y itself come from the
    // tool's contact with the part and not from the line.
    const PointList section = secdro(tables, {{x, y + 0.3}, {x + 1, y + 0.3}}, level);
    ASSERT_GE(section.size(), 2);
    EXPECT_NEAR(section.front().x, x, 1e-4);
    EXPECT_NEAR(section.back().x, x + 1, 0.011);
    for (const Vec2 point : section) EXPECT_NEAR(point.y, y, 0.005) << "level " << level;
}

TEST_F(Slicer, CutsGridsAndOutlinesIntoPatches) {
    const auto full = Pair(11, 11);
    const auto sizes_of = [this](const kit::Patch& grid) {
        return patch_sizes({.machining_patches = {grid}});
    };
    // Neighbouring patches share their edge nodes: 11 + 11 - 1 = 21 in both directions.
    EXPECT_THAT(sizes_of(slope(21, 21)), ElementsAre(full, full, full, full));
    // Two full patches cover 21 columns and 11 rows. A strip of 3 rows over all 25 columns
    // remains, and one of 5 columns over all 13 rows, which is turned so that its long side
    // becomes the row.
    EXPECT_THAT(sizes_of(slope(25, 13)), ElementsAre(full, full, Pair(25, 3), Pair(13, 5)));
    EXPECT_THAT(sizes_of(slope(230, 5)), ElementsAre(Pair(230, 5)));
    EXPECT_THAT(sizes_of({{slope(30, 2).rows[0]}}), ElementsAre());

    const Polyline3 line(150, Vec3(1, 2, 3));
    // Two lines share a patch with one separator between them, 150 + 1 + 150 = 301, and the third
    // gets its own. The polyline that is nothing but a gap leaves no patch.
    EXPECT_THAT(patch_sizes({.machining_polylines = {{gap}, line, line, line}}),
                ElementsAre(Pair(301, 0), Pair(150, 0)));

    kit::Patch curves = slope(600, 5);
    curves.is_grid = false;
    EXPECT_EQ(load({{.machining_patches = {curves}}}).curve_groups.size(), 3);
}

TEST_F(Slicer, TakesOnlyMachinedSurfacesNearTheWindow) {
    std::vector<BaseEntity> entities(5, kit::plate({{0, 1}, {0, 1}}, 0));
    entities[0].kind = support::EntityKind::limit_curve;
    entities[1].state = support::entity_withdrawn;
    entities[2].exclusion = support::not_machined;
    entities[3].allowance = 0.5;
    write_base(entities);
    // Kind, state and exclusion each rule out one of the five equal plates, which leaves the last
    // two. They end at x = 1, so they are taken from 6.25 away, although the tool with its
    // allowance reaches 1.5 + 3 = 4.5.
    const SlicerTables tables = inizon({{7.25, 9}, {0, 1}}, {1, 3}, SlicerMode::flat);
    EXPECT_EQ(tables.patches.size(), 2);
    ASSERT_EQ(tables.tools.size(), 1);
    EXPECT_EQ(tables.tools[0].shape, (ToolShape{1.5, 3}));
}

TEST_F(Slicer, SpilledEntriesComeBackFromTheirFile) {
    {
        // The inner block ends the life of the tables before their file is read.
        SlicerTables tables;
        // The row length holds the entry's own number, so an entry fetched from the wrong place
        // shows.
        for (int i = 1; i <= 80001; ++i) ecpav(tables, {{{0, 0}, {0, 0}}, 0, i, 2, 3, 4});
        for (const int i : {1, 79999, 80001, 80000}) EXPECT_EQ(lipav(tables, i).row_length, i);
    }
    const std::string file = kit::read_file(scratch.tmp("tec.tmp"));
    ASSERT_EQ(file.size(), 80001 * 48);
    // Entry 80000 starts after 79999 others. Five floats and four integers make the 36 bytes
    // compared, and the box appears widened by 1 on every side.
    EXPECT_EQ(file.substr(79999 * 48, 36),
              kit::bytes_of(-1.0F, 1.0F, -1.0F, 1.0F, 0.0F, 80000, 2, 3, 4));
}

TEST_F(Slicer, SectionsASlopeInEveryPatchAndAsCurves) {
    // A tool of corner radius R and flat radius F rests on the slope at y = R sqrt(2) + F - level.
    const ToolShape tool{1, 2};
    // The level is the height of the corner's centre, which keeps R from the plane y + z = 0, so
    // (y + level) / sqrt(2) = R. With the allowance R is 1.25: the boundary lies at y = 3.77 for
    // level 0 and at -2.23 for level 6.
    const double at_zero = 1.25 * std::sqrt(2.0) + 2;
    kit::Patch grid = slope(25, 25);
    grid.rows[3][3].point = gap;
    const SlicerTables tables = load({{.allowance = 0.25, .machining_patches = {grid}}}, tool);
    // Columns are 20 / 24 apart, so patches of 11 columns meet at x = -1.67 and 6.67. The spans
    // that start at -2 and 6.2 cross these seams.
    for (const double x : {-4.0, -2.0, 6.2, 8.5}) {
        for (const float level : {-7.5F, 0.0F, 6.0F})
            expect_boundary(tables, level, x, at_zero - level);
    }
    EXPECT_THAT(secdro(tables, {{50, 0}, {51, 0}}, 0), Each(pen_up));
    // The first patch holds the gap node, yet its box must end where its real columns do, left of
    // zero.
    EXPECT_LT(lipav(tables, 1).box.x.max, 0);

    const auto rows = slope(2, 2).rows;
    // The corners are taken in order round the slope; row by row, the outline would cross itself.
    const kit::Patch loop{{{rows[0][0], rows[1][0], rows[1][1], rows[0][1]}}, false};
    expect_boundary(load({{.allowance = 0.25, .machining_patches = {loop}}}, tool), 2, 0,
                    at_zero - 2);
}

TEST_F(Slicer, ScalesThePartAndItsAllowanceButNotItsNormals) {
    ASSERT_TRUE(foundation::zone_put_ec(0, 2));
    kit::write_tool_frame(scratch.zone("outil7.mul"),
                          kit::frame_of({1, 0, 0}, {0, 1, 0}, {0, -1, 0}));
    ASSERT_TRUE(
        foundation::repf_define_scaled(foundation::FRAME_CALCUL, 2, scratch.zone("outil7.mul")));
    const SlicerTables tables = load({{.allowance = 0.25, .machining_patches = {slope(5, 5)}}});
    // In the scaled frame y = 2 (y + 1) and z = 2 z of the part, so the plane becomes y + z = 2.
    // The allowance doubles to 0.5 while the tool radius stays 1, hence 1.5. At x = 15 there is a
    // slope at all only because its end has moved from 10 to 20.
    expect_boundary(tables, 0, 15, 2 + 1.5 * std::sqrt(2.0));
}

TEST_F(Slicer, PlacesTheToolAgainstAnEdge) {
    const BaseEntity edge{.machining_polylines = {{{-5000, 0, 5}, {5000, 0, 5}}}};
    for (const ToolShape tool : {ToolShape{5, 0}, ToolShape{5, 2}}) {
        const SlicerTables tables = load({edge}, tool);
        // The edge is 4 above the corner's centre, where the tool has its full radius.
        expect_boundary(tables, 1, 0, tool.flat_radius + 5.005);
        // Now the centre is 3 above the edge, and the corner is only sqrt(5.005 * 5.005 - 9) =
        // 4.006 wide at that height.
        expect_boundary(tables, 8, 40, tool.flat_radius + std::sqrt(5.005 * 5.005 - 9) - 0.01);
        // At level 10 the edge lies exactly one corner radius below the centre, which no longer
        // counts as contact.
        EXPECT_THAT(secdro(tables, {{0, 1}, {1, 1}}, 10), Each(pen_up));
    }
}

TEST_F(Slicer, RefusesAnEdgeOfAbsurdHeight) {
    const SlicerTables tables = load({{.machining_polylines = {{{0, 0, 0}, {0, 0, 900'000}}}}});
    // Loading accepts the edge, so that stays outside the fork. The refusal ends the process, so
    // secdro runs in a child whose output can be examined.
    const kit::Outcome outcome = scratch.run_forked([&] {
        static_cast<void>(secdro(tables, {{0, 0.5}, {1, 0.5}}, 0));
    });
    EXPECT_THAT(outcome.out, HasSubstr("absurdly high"));
    // The marker remains after a fatal error; a run that succeeds leaves none, as
    // expect_true_corners asserts.
    EXPECT_TRUE(scratch.has_run_marker());
}

/// Every sample point of the edges that is near enough and not below the tool: m + 1 of them along
/// an edge, m = int(L / step) + 1.
std::vector<Vec2d> samples_under_the_tool(std::span<const Segment3> edges, double step,
                                          const Box2& reach, double level, double radius) {
    std::vector<Vec2d> samples;
    for (const Segment3 edge : edges) {
        // m is at least 1 and greater than L / step, so samples are closer than the step and both
        // ends are included: with L = 6 and step = 3, m is 3 and the spacing 2.
        const double m = std::trunc(dist3d(edge.from, edge.to) / step) + 1;
        for (double j = 0; j <= m; ++j) {
            const Vec3d sample = lerp(edge.from, edge.to, j / m);
            // With radius 5 and level 3, samples above z = -2 count. One at exactly -2 would just
            // touch the tool and is left out.
            if (reach.contains(sample.xy()) && sample.z - level > -radius) {
                samples.push_back(sample.xy());
            }
        }
    }
    return samples;
}

std::vector<Disc> turned(std::vector<Disc> discs, const Matrix3d& rotation) {
    for (Disc& disc : discs) rotpt1(disc.centre, rotation);
    return discs;
}

TEST_F(Slicer, TallEdgesGiveDiscsOnlyWhereTheyBearOnTheSection) {
    // A leaning edge and an upright one, each of a hundred thousand samples, and a level one.
    const std::vector<Segment3> edges{{{-1, 0.5, -5}, {1, 0.7, 20000}},
                                      {{3, -1, 0}, {3, -1, 20000}},
                                      {{-10, 2, 1}, {10, 2.5, 1}}};
    BaseEntity entity;
    for (const Segment3 edge : edges) entity.machining_polylines.push_back({edge.from, edge.to});
    const ToolShape tool{5, 2};
    const SlicerTables tables = load({entity}, tool, SlicerMode::plain);

    constexpr double infinity = std::numeric_limits<double>::infinity();
    const std::array<Segment2, 4> lines{Segment2{{-0.5, 1}, {0.5, 1}},
                                        Segment2{{-0.5, -6}, {0.5, -6}}, Segment2{{1, 3}, {2, 4.5}},
                                        Segment2{{4.5, -2}, {4.5, -0.5}}};
    for (const Segment2& line : lines) {
        const Matrix3d rotation = matrot(line.from, line.to);
        const Box2 window = widened(support::box_around(line), 2);
        // In the turned frame the band spans the length of the line, from 2 below it to 1 above
        // it.
        const SectionBand band{rotation, rotpt(line.from, rotation) - Vec2d(0, 2),
                               rotpt(line.to, rotation) + Vec2d(0, 1)};
        for (const float level : {0.0F, 1.0F, 3.0F}) {
            SCOPED_TRACE(testing::Message()
                         << line.from.x << ", " << line.from.y << " at " << level);
            // An infinite band rules nothing out, so this is the full list against which the
            // reduced one is judged.
            const std::vector<Disc> all = secbor(
                tables, window, {rotation, {-infinity, -infinity}, {infinity, infinity}}, level);
            const std::vector<Disc> kept = secbor(tables, window, band, level);

            std::vector<Vec2d> centres(all.size());
            std::ranges::transform(all, centres.begin(), &Disc::centre);
            // The comparison is exact and includes the order, so the helper has to interpolate its
            // samples just as secbor does.
            ASSERT_EQ(centres, samples_under_the_tool(edges, pasout(tool),
                                                      widened(window, tool.total_radius() + 0.005),
                                                      level, tool.corner_radius));
            // Leaving discs out may save work but must not change the profile inside the band.
            EXPECT_EQ(profil({{}, turned(kept, rotation)}, band.low, band.high),
                      profil({{}, turned(all, rotation)}, band.low, band.high));
            // The tall edges stand inside the first line's band, well within the tool's reach: only
            // their feet bear on it.
            if (&line == &lines.front()) {
                EXPECT_LT(kept.size() * 1000, all.size());
            }
        }
    }
}

TEST_F(Slicer, InFlatModeASlopeStandsAsAWallUpToItsTop) {
    BaseEntity ramp = kit::grid_entity(slope(2, 2));
    ramp.machining_patches.clear();
    // The foot of the ramp is at y = 10 and z = -10, far below the level. Flat mode still stops
    // the tool there, its radius of 1 and 0.005 further out.
    expect_boundary(load({ramp}), 0, 0, 11.005);

    const Segment2 beside_the_foot{{0, 11.3}, {1, 11.3}};
    // In plain mode the foot keeps its true height, 10 below a tool of radius 1, so the same place
    // is free.
    EXPECT_THAT(secdro(load({ramp}, {1, 0}, SlicerMode::plain), beside_the_foot, 0), Each(pen_up));
}

TEST_F(Slicer, CornerIsJudgedByItsOwnContourAndKeptNearItsCut) {
    // Walls at -1 and a tool of radius 1 put the true corner of the contour at (0, 0).
    const SlicerTables part = load(walls(kit::rectangle({-1, -1}, {60, 60})));
    // The contour begins at the cut. Its island lies in an arm that bends back behind that cut.
    const Polyline outer{{0, 0.4},  {0.4, 0}, {40, 0}, {40, 20},
                         {-60, 20}, {-60, 5}, {0, 5},  {0, 0.4}};
    const Polyline island{{-50, 10}, {-50, 14}, {-45, 14}, {-50, 10}};
    const PointList group = join_pieces(std::vector{outer, island});

    const std::vector<Polyline> rebuilt = split_pieces(calcoin(part, group, 1, 0.5));
    EXPECT_LT(kit::distance_to_path(rebuilt.at(0), {0, 0}), 0.02);
    EXPECT_EQ(rebuilt.at(1), island);
    // The corner is 0.28 from the cut and 0.4 from its ends: a limit of 0.5 covers both distances,
    // 0.25 neither.
    EXPECT_EQ(split_pieces(calcoin(part, group, 1, 0.25)).at(0), outer);

    // These walls move the true corner to (-0.5, -0.5), about 0.99 from the cut and so beyond the
    // limit of 0.5.
    const SlicerTables distant = load(walls(kit::rectangle({-1.5, -1.5}, {60, 60})));
    EXPECT_EQ(without_repeats(split_pieces(calcoin(distant, group, 1, 0.5)).at(0)), outer);
}

/// A pocket for the real program, with a tool of radius 4 and an allowance of 0.2.
class Corners : public Slicer {
protected:
    struct Case {
        double step;
        double degrees;
        double corner_radius;
    };

    /// Returns the flat region. `to_part` leads from the frame of the sweeps to that of the part.
    kit::FlatRegion prepare(Case pocket, const std::function<kit::Polygon(kit::Polygon)>& to_part =
                                             std::identity()) const {
        const Vec2d shift{7.1, -3.4};
        // The floor is where the tool's axis may go. The rim stands 4 + 0.2 outside it on all
        // sides, and the height, corner radius plus allowance, is that of the corner's centre
        // above the foot of the walls.
        const kit::FlatRegion floor{kit::rectangle({}, {40.3, 30.6}),
                                    {kit::circle({12, 15}, 6)},
                                    pocket.corner_radius + 0.2};
        const kit::Polygon rim = kit::rectangle({-4.2, -4.2}, {44.5, 34.8});
        // Only the rim goes through to_part: the base is in the frame of the part, while the
        // sweeps stay in that of the toolpath.
        write_base(walls(to_part(kit::placed(rim, pocket.degrees, shift))));
        kit::FlatRegion region = kit::placed(floor, pocket.degrees, shift);
        kit::write_sweeps(scratch.zone(), {region}, pocket.step);
        kit::write_tool_parameters(
            scratch.tmp("outil.par"),
            {{2, 7}, {3, pocket.corner_radius}, {4, 4}, {10, 0.2}, {111, 50}});
        kit::remove(scratch.tmp("erreur.tmp"));
        return region;
    }

    void expect_true_corners(const kit::FlatRegion& region) const {
        const kit::Outcome outcome = scratch.run("flatfin");
        ASSERT_FALSE(scratch.has_run_marker()) << outcome.out;
        EXPECT_THAT(outcome.out, HasSubstr("\n          \n flat machining\n"));
        const Polyline outer =
            kit::read_tagged_groups(scratch.tmp("contour.bin")).at(0).polylines.at(0);
        // The two checks complete each other: this one finds corners that are still cut off, the
        // next one points that stray from the outline.
        for (const Vec2d corner : region.outline)
            EXPECT_LT(kit::distance_to_path(outer, corner), 0.05);
        for (const Vec2 point : outer) EXPECT_NEAR(region.depth_of(point), 0, 0.02);
    }
};

TEST_F(Corners, ComeBack) {
    for (const Case pocket :
         {Case{1, 0, 1}, Case{0.5, 0, 4}, Case{0.75, 20, 1}, Case{1, 45, 4}, Case{0.3, 117, 0.5}}) {
        SCOPED_TRACE(pocket.degrees);
        expect_true_corners(prepare(pocket));
    }
}

TEST_F(Corners, ComeBackInTheFrameOfTheToolpath) {
    // The frame turns by 90 degrees and moves by (500, 200), just as the rim does below, so both
    // describe the same pocket: (10, 0) of the toolpath is (500, 210) of the part.
    kit::write_tool_frame(scratch.zone("outil7.mul"),
                          kit::frame_of({0, 1, 0}, {-1, 0, 0}, {500, 200, 0}));
    expect_true_corners(prepare({1, 0, 1}, [](kit::Polygon rim) {
        return kit::placed(std::move(rim), 90, {500, 200});
    }));
}

TEST_F(Corners, MissingOrDamagedPartIsAFatalError) {
    const auto expect_refusal = [this](const std::string& complaint) {
        const kit::Outcome outcome = scratch.run("flatfin");
        // The exit code is 0 even after a fatal error, so the message and the marker have to prove
        // the refusal.
        EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
        EXPECT_THAT(outcome.out, kit::ContainsRegex("Error number[^\n]*" + complaint));
        EXPECT_TRUE(scratch.has_run_marker());
    };
    for (const std::string name : {"basepart", "basedim", "baseusis", "baseusib", "basevisu"}) {
        const std::string file = scratch.zone(name + ".bas");
        prepare({1, 0, 1});
        const std::string whole = kit::read_file(file);
        kit::remove(file);
        expect_refusal(name);

        // The file was removed above, so the pocket is written afresh before the file is cut short
        // by 30 bytes.
        prepare({1, 0, 1});
        kit::write_file(file, whole.substr(0, whole.size() - 30));
        expect_refusal(name);
    }

    prepare({1, 0, 1});
    std::string grids = kit::read_file(scratch.zone("baseusis.bas"));
    // The walls are grids of 3 by 3 nodes, recorded as floats. The zero after them helps to find
    // the place, but only the two counts, 8 bytes, are overwritten. If the pattern were absent,
    // replace would throw.
    grids.replace(grids.find(kit::bytes_of(3.0F, 3.0F, 0.0F)), 8, kit::bytes_of(9e5F, 9e5F));
    kit::write_file(scratch.zone("baseusis.bas"), grids);
    expect_refusal("a count");

    prepare({1, 0, 1});
    write_base(
        {{.machining_polylines = {{{0, 0, 0}, {0, 3e6, 0}}}, .box = Box{{0, 1}, {0, 1}, {0, 1}}}});
    expect_refusal("below a million");

    prepare({1, 0, 1});
    write_base({{.display_polylines = {Polyline3(100000)}, .machining_polylines = {Polyline3(2)}}});
    expect_refusal("100 : tab");
}

}  // namespace
}  // namespace fravel::flatfin
