// Limits cut along the lines of a grid.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/space/separator.hpp"
#include "programs/facetmk/trimming/cells.hpp"
#include "programs/facetmk/trimming/trtarete.hpp"
#include "tests/kit/dice.hpp"
#include "tests/kit/model_files.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::facetmk {
namespace {

using surface::ParameterBox;
using testing::ElementsAre;
using testing::IsEmpty;

// Cuts trimming limits along grid lines and checks the cells that result, first step by step and
// then through the written model. Limits are moved off the grid lines by snapped, segtrm finds the
// stretches of each line that lie inside, and for_each_cell gathers the edges of each cell. A slow
// search over all segments serves as the reference for the cells, and the total area as the
// reference for the model. The tests that call written need a live Scratch, because the model is
// read back through a relative path.
constexpr Vec2 pen_up{separator, separator};

/// A star around the middle of the box, with a hole. Its corners lie on a lattice of 24 steps, so
/// that they fall on grid lines and its sides pass through nodes.
std::pair<Polyline, double> awkward_limits(kit::Dice& dice, const ParameterBox& box) {
    Polyline limits;
    double share = 0;
    // The outline has radii of at least 7 and the hole of at most 4, so the hole stays within the
    // outline. 12.4 rounds to 12 at most, and 0.5 + 12 / 24 = 1 still lies in the box.
    for (const Interval radii : {Interval{7, 12.4F}, Interval{2, 4}}) {
        Polyline loop;
        for (int k = 0; k < 8; ++k) {
            const double angle = k * std::numbers::pi / 4;
            const double radius = dice.between(radii.min, radii.max);
            loop.emplace_back(0.5 + std::round(radius * std::cos(angle)) / 24,
                              0.5 + std::round(radius * std::sin(angle)) / 24);
        }
        loop.push_back(loop.front());
        // Both loops turn the same way, so the hole has to be subtracted; limits is empty only
        // while the first loop is handled. The area is taken before the mapping to the box, which
        // makes it a share of the box whatever its ranges.
        share += limits.empty() ? signed_area(loop) : -signed_area(loop);
        for (const Vec2 place : loop) limits.emplace_back(box.u.at(place.x), box.v.at(place.y));
        limits.push_back(pen_up);
    }
    return {limits, share};
}

/// A level plane, 60 by 40 over the box.
surface::CurrentSurface plane_over(const ParameterBox& box) {
    // The origin cancels the start of the box: for u from 700 to 710 the scale is 6 and the origin
    // -4200, so u = 700 lands on x = 0 and 710 on 60.
    const Vec2d scale(60 / box.u.span(), 40 / box.v.span());
    surface::CurrentSurface plane;
    plane.load(surface::ParametricPlane{
        {-scale.x * box.u.start, -scale.y * box.v.start, 7}, {scale.x, 0, 0}, {0, scale.y, 0}});
    return plane;
}

kit::ModelPiece written(const surface::SurfacePiece& piece, Counts counts, Form form,
                        const Settings& settings = {}) {
    surface::CurrentSurface plane = plane_over(piece.box);
    Model model(settings);
    model.surfaces().begin_surface(1);
    trtarete({PassKind::grid, form, plane, piece, {60, 40}, Grid(plane, piece.box, counts)},
             settings, model);
    // The model must be closed before its file is read back.
    model.close();
    return kit::read_surface_model("../tmp/frvsurf.new").at(0);
}

TEST(Trimming, LimitPointsLeaveTheGridLines) {
    const GridLines lines{{0, 1, 2}, {0, 4}};
    // A point near an inner line goes to its upper side, 0.9 to 1 + 0.125, while one near an outer
    // line goes inward, 2.1 to 2 - 0.125. The separator and 4.5, which is 0.5 from its line, stay
    // as they are.
    EXPECT_THAT(
        snapped(Polyline{{0, 4}, {0.9, 0.1}, {2.1, 1}, pen_up, {1.5, 4.5}}, lines, {0.125F, 0.25F}),
        ElementsAre(Vec2(0.125, 3.75), Vec2(1.125, 0.25), Vec2(1.875, 1), pen_up, Vec2(1.5, 4.5)));

    // Floats near 50001 are 1/256 apart, so a tolerance below half of that would vanish when added
    // and leave the point on the line.
    const Snap snap = snap_tolerances({{50000, 50001}, {100, 101}}, {1000, 1000});
    EXPECT_GT(50001 + snap.u, 50001.0F);
    EXPECT_EQ(snap.v, 0.0002F);
}

TEST(Trimming, AnOpenLimitLeavesItsLastCrossingUnpaired) {
    // The line u = 1 is crossed at v = 1, 2 and 3. The first two crossings form a stretch, and the
    // third has no partner and is dropped.
    const Polyline zigzag{{0.5, 1}, {1.5, 1}, {1.5, 2}, {0.5, 2}, {0.5, 3}, {1.5, 3}};
    const CellEdges edges = segtrm(zigzag, {{0, 1, 2}, {0, 4}}, {0.001F, 0.001F});
    EXPECT_THAT(edges.inside.u, ElementsAre(IsEmpty(), ElementsAre(Interval{1, 2}), IsEmpty()));
}

/// Every limit and every stretch of a grid line, tried against the cell.
std::vector<Segment2> plain_edges(const CellEdges& all, const GridLines& lines, Snap snap, int i,
                                  int j) {
    // The order of the segments matters, since the caller compares edge lists exactly: limits
    // first, then lines of constant u, then lines of constant v.
    std::vector<Segment2> segments = all.limits;
    for (std::size_t k = 0; k < lines.u.size(); ++k) {
        for (const Interval v : all.inside.u[k]) {
            segments.push_back({{lines.u[k], v.min}, {lines.u[k], v.max}});
        }
    }
    for (std::size_t k = 0; k < lines.v.size(); ++k) {
        for (const Interval u : all.inside.v[k]) {
            segments.push_back({{u.min, lines.v[k]}, {u.max, lines.v[k]}});
        }
    }
    const Box2 cell{{lines.u[i], lines.u[i + 1]}, {lines.v[j], lines.v[j + 1]}};
    std::vector<Segment2> edges;
    Box2 extent;
    for (const Segment2& segment : segments) {
        if (const auto edge = clpseg(segment, cell, snap)) {
            edges.push_back(*edge);
            extent.include(box_of(Polyline{edge->from, edge->to}));
        }
    }
    // A cell whose edges together span less than twice the tolerance in either direction counts as
    // empty.
    if (extent.x.size() < 2 * snap.u || extent.y.size() < 2 * snap.v) edges.clear();
    return edges;
}

Polyline ends_of(std::span<const Segment2> edges) {
    Polyline ends;
    for (const Segment2& edge : edges) ends.insert(ends.end(), {edge.from, edge.to});
    return ends;
}

TEST(Trimming, CellsAreThoseOfThePlainSearch) {
    kit::Dice dice(1);
    // Steps of 1/12 and 1/8 are 2 and 3 steps of the lattice of 24, so corners of the limits do
    // fall on grid lines before they are snapped.
    const GridLines lines{grduv({}, 13), grduv({}, 9)};
    const Snap snap = snap_tolerances(lines, {60, 40});
    for (int round = 0; round < 30; ++round) {
        const CellEdges edges =
            segtrm(snapped(awkward_limits(dice, {}).first, lines, snap), lines, snap);
        std::map<std::pair<int, int>, Polyline> found;
        for_each_cell(edges, lines, snap, [&](const Cell& cell) {
            const Vec2 low(lines.u[cell.i], lines.v[cell.j]);
            const Vec2 high(lines.u[cell.i + 1], lines.v[cell.j + 1]);
            const Vec2 left(low.x, high.y);
            const Vec2 right(high.x, low.y);
            // A whole cell is spelled out as its four sides in the order in which plain_edges
            // finds them: left, right, bottom, top.
            found[{cell.i, cell.j}] = cell.is_whole()
                                          ? Polyline{low, left, right, high, low, right, left, high}
                                          : ends_of(cell.edges);
        });
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < 8; ++j) {
                // Looking up a cell that was never reported creates an empty entry, which must
                // then match an empty result of the plain search.
                ASSERT_EQ((found[{i, j}]), ends_of(plain_edges(edges, lines, snap, i, j)));
            }
        }
    }
}

TEST(Trimming, CellsCloseAndAddUpWhateverTheLimitsTouch) {
    const kit::Scratch scratch;
    kit::Dice dice(2);
    // The second box is 6000 by 0.003, so the two directions need tolerances of very different
    // size.
    for (const ParameterBox box : {ParameterBox{}, ParameterBox{{0, 6000}, {0, 0.003F}},
                                   ParameterBox{{700, 710}, {-3, 3}}}) {
        for (int round = 0; round < 100; ++round) {
            const auto [limits, share] = awkward_limits(dice, box);
            // The remainders by 2, 3 and 5 are independent, so every mix of form and counts comes
            // up within 30 rounds.
            const Counts counts{round % 3 == 0 ? 3 : 13, round % 5 == 0 ? 4 : 13};
            const Form form = round % 2 == 0 ? Form::grid : Form::facettes;
            double area = 0;
            for (const kit::ModelCell& cell : written({{}, box, limits}, counts, form).lists) {
                ASSERT_TRUE(cell.is_closed(0.001)) << box.u.end << " " << round;
                area += cell.area();
            }
            // The hole is already taken out of the share, so cells that are missing, doubled or
            // spill into the hole shift the sum.
            ASSERT_NEAR(area, 60 * 40 * share, 0.3) << box.u.end << " " << round;
        }
    }
}

TEST(Trimming, EachFormHasItsOwnListsAndBorders) {
    const kit::Scratch scratch;
    const Polyline in_one_cell{{0.1, 0.1}, {0.4, 0.1}, {0.2, 0.3}, {0.1, 0.1}, pen_up};
    const Polyline across_a_line{{0.1, 0.1}, {0.7, 0.1}, {0.2, 0.3}, {0.1, 0.1}, pen_up};
    // The file is read anew at each call and belongs to the latest written model, so each count
    // must directly follow its own call of written.
    const auto border_count = [&] { return kit::read_borders(scratch.tmp("bordusi.new")).size(); };

    // The triangle has four points with its closing one. The grid list has as many entries and the
    // facettes list one more.
    EXPECT_THAT(written({.trim = in_one_cell}, {3, 3}, Form::grid).lists,
                ElementsAre(testing::Field(&kit::ModelCell::entry_count, 4)));
    EXPECT_THAT(written({.trim = in_one_cell}, {3, 3}, Form::facettes).lists,
                ElementsAre(testing::Field(&kit::ModelCell::entry_count, 5)));

    EXPECT_EQ(written({.trim = across_a_line}, {3, 3}, Form::grid).lists.size(), 2);
    EXPECT_EQ(border_count(), 1);
    EXPECT_EQ(written({.trim = across_a_line}, {3, 3}, Form::facettes).kind, 2);
    EXPECT_EQ(border_count(), 2);
    EXPECT_EQ(written({.trim = across_a_line}, {3, 3}, Form::facettes, {.newfacet = true}).kind, 3);
    EXPECT_EQ(border_count(), 0);
}

TEST(Trimming, TooManyInnerLinesChangeTheFormOnlyWhereTheKindAllowsIt) {
    const kit::Scratch scratch;
    const surface::SurfacePiece piece{.trim = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, pen_up}};
    // A square cell has five points with its closing one, so 5 entries and a single border are the
    // marks of the grid form, although facettes were asked for. With newfacet the list keeps its
    // sixth entry.
    EXPECT_EQ(written(piece, {125, 125}, Form::facettes).lists.at(500).entry_count, 5);
    EXPECT_EQ(kit::read_borders(scratch.tmp("bordusi.new")).size(), 1);

    const kit::ModelPiece fresh = written(piece, {125, 125}, Form::facettes, {.newfacet = true});
    EXPECT_EQ(fresh.kind, 3);
    EXPECT_EQ(fresh.lists.at(500).entry_count, 6);
}

}  // namespace
}  // namespace fravel::facetmk
