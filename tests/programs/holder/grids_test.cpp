/*
 * Checks the height grids that stand for a part and for a holder. A coarse Grid owns its fine
 * counterpart in `finer`, and the tests compare cells of either one with heights worked out from
 * the input shapes. The Grid and HolderGrids tests call the grid functions directly. The PartGrids
 * tests go through a surface base: it is written first, then the calculation frame is defined, and
 * only then does crepiece draw the base into the grids.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/frames/reperes.hpp"
#include "platform/io/list_directed.hpp"
#include "programs/holder/grids/holder_grids.hpp"
#include "programs/holder/grids/part_grids.hpp"
#include "programs/holder/part/crepiece.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/programs/holder/shapes.hpp"

namespace fravel::holder {
namespace {

std::int64_t raised_cells(const Grid& grid) {
    return std::ranges::count_if(grid.cells, [](float cell) { return cell != no_part; });
}

float height_at(const Grid& grid, Vec2d position) {
    return grid.at(grid.column_of(position.x), grid.row_of(position.y));
}

TEST(Grid, HalvesGoAwayFromZeroAndOutsidePointsAreIgnored) {
    // Cell centres lie at 0 to 4. The value -0.5 rounds to -1 and 4.5 to 5, each one past an end,
    // while 1e30 fits no int at all.
    Grid grid({0, 0}, {4, 4}, 1, no_part);
    for (const double x : {-0.5, 4.5, 1e30, -1e30}) grid.SetMax({x, 0, 9});
    EXPECT_EQ(raised_cells(grid), 0);

    // 2.5 rounds to column 3, where 3.4 lands too; the lower height 6 comes second and must not
    // replace the 7.
    grid.SetMax({2.5, 0, 7});
    grid.SetMax({3.4, 0.4, 6});
    EXPECT_EQ(grid.at(3, 0), 7);
}

TEST(Grid, ASegmentIsSampledAboutEveryTolerance) {
    // The number of steps is the length in tolerances, rounded down but at least one. A length of
    // 3.5 gives 3 steps, with samples at x = 0.2, 1.37, 2.53 and 3.7, which round to 0, 1, 3 and
    // 4: four cells, with 2 stepped over.
    for (const auto& [length, cells] : {std::pair{0.5, 2}, {3.5, 4}, {10.0, 11}}) {
        Grid part = create_part_grids({{0, 10}, {0, 10}}, 1).value();
        rasterise_segment(part, {0.2, 0, 0}, {0.2 + length, 0, 0});
        EXPECT_EQ(raised_cells(*part.finer), cells) << length;
        EXPECT_EQ(height_at(part, {0.2 + length, 0}), 0);
    }
}

TEST(Grid, ASteepOrLongSegmentLeavesWhatAllItsSamplesWould) {
    const Vec3d inside(0.3, 9.1, -200);
    const std::pair<Vec3d, Vec3d> segments[] = {
        {inside, {9.7, 0.4, 700}},          {inside, {0.3, 9.1, 90}},
        {inside, {6.2, 9.3, -990}},         {inside, {3000.5, -2000.2, 50}},
        {{-1500, 7.7, 0}, {2500, 1.2, 20}}, {{-1500, 7.7, 0}, {-10, -2500, 20}}};
    for (const auto& [from, to] : segments) {
        Grid part = create_part_grids({{0, 10}, {0, 10}}, 1).value();
        Grid plain = create_part_grids({{0, 10}, {0, 10}}, 1).value();
        rasterise_segment(part, from, to);
        const double steps = std::floor(distance(from, to));
        for (int k = 0; k <= steps; ++k) {
            // The reference takes the samples one by one in both grids. The cells are compared
            // exactly, so rasterise_segment may leave out only samples that change nothing.
            plain.SetMax(lerp(from, to, k / steps));
            plain.finer->SetMax(lerp(from, to, k / steps));
        }
        EXPECT_EQ(part.cells, plain.cells);
        EXPECT_EQ(part.finer->cells, plain.finer->cells);
    }
}

TEST(HolderGrids, ACylinderIsADiscWithAMitredRim) {
    const Profile with_repeats{{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 50}};
    const Grid coarse = create_holder_grids(with_repeats, {.base_height = 30}, 1).value();
    const Grid& fine = *coarse.finer;
    ASSERT_EQ(fine.nx, 25);
    ASSERT_EQ(fine.ny, 25);
    for (int i = 0; i < fine.nx; ++i) {
        for (int j = 0; j < fine.ny; ++j) {
            // The radius 10 grows by the tolerance 1 to 11, and the underside drops from 30 to 29.
            // It stays flat out to 11, where a rounded rim would rise.
            EXPECT_EQ(fine.at(i, j), length(fine.centre_of(i, j)) <= 11 ? 29 : no_holder);
        }
    }
    // The coarse grid is wider and lower than the fine one, 20 against 11 and 24 against 29, so
    // that what it finds free need not be looked at again.
    EXPECT_EQ(coarse.rmax, 20);
    EXPECT_EQ(coarse.zlow, 24);
}

TEST(HolderGrids, TheUndersideKeepsTheOffsetFromEveryProfile) {
    constexpr float tolerance = 0.25F;
    constexpr double offset = 1.5 + tolerance;
    std::vector<HolderShape> shapes = holder_shapes();
    shapes.push_back({"upright start", {{0, 0}, {0, 3}, {4, 3}}});
    shapes.push_back({"folded back", {{0, 0}, {4, 0}, {2, 0}, {2, 5}, {5, 5}}});
    for (const auto& [name, profile] : shapes) {
        const Grid coarse = create_holder_grids(profile, {.clearance = 1.5}, tolerance).value();
        const Grid& fine = *coarse.finer;
        EXPECT_GE(fine.rmax, profile.back().x + offset) << name;
        EXPECT_LE(fine.zlow, *std::ranges::min_element(fine.cells)) << name;
        EXPECT_LE(coarse.zlow, *std::ranges::min_element(coarse.cells)) << name;

        // Starting at the offset, the minimum moves only when a point of the underside lies closer
        // to the profile than that.
        double nearest = offset;
        for (int i = 0; i < fine.nx; ++i) {
            for (int j = 0; j < fine.ny; ++j) {
                const Vec2d underside(length(fine.centre_of(i, j)), fine.at(i, j));
                nearest = std::min(nearest, distance_to_holder(profile, underside));
            }
        }
        EXPECT_NEAR(nearest, offset, 1e-4) << name;
    }
}

TEST(HolderGrids, AProfileThatGivesNoHolderIsRefused) {
    // Two equal points span nothing. A clearance of -8 with the tolerance 1 shifts the profile by
    // -7, which takes the radius 5 below zero.
    EXPECT_FALSE(create_holder_grids({{0, 0}, {0, 0}}, {}, 1));
    EXPECT_FALSE(create_holder_grids({{0, 0}, {5, 0}, {5, 9}}, {.clearance = -8}, 1));
}

class PartGrids : public testing::Test {
protected:
    /// The fine grid of the entities, over -20 to 20 with the tolerance 0.5.
    static Grid fine_grid_of(const std::vector<kit::BaseEntity>& entities) {
        kit::write_surface_base(entities);
        // A function that returns a value cannot use ASSERT, so a failure here is recorded and the
        // steps after it still run.
        EXPECT_EQ(foundation::rep_define_file(foundation::FRAME_CALCUL, "CAD"), WF_OK);
        Grid part = create_part_grids({{-20, 20}, {-20, 20}}, 0.5F).value();
        support::SurfaceBase base;
        EXPECT_GT(crepiece(base, part, 1), 0);
        return std::move(*part.finer);
    }

    kit::Scratch scratch;
};

TEST_F(PartGrids, EverySectionLiesOnItsFace) {
    const auto slope = [](double x, double y) { return Vec3(x, y, 0.5 * x - 0.25 * y); };
    const kit::Patch larger_than_any_table = kit::sample_grid(210, 210, [&](double u, double v) {
        return kit::SurfaceNode{slope(-18 + 10 * u, -9 + 18 * v)};
    });
    const kit::Patch one_cell = kit::sample_grid(
        2, 2, [&](double u, double v) { return kit::SurfaceNode{slope(-8 + 8 * u, -9 + 18 * v)}; });
    const Polyline3 notched{slope(0, -9), slope(18, -9), slope(18, 9), slope(12, 9), slope(12, 0),
                            slope(6, 0),  slope(6, 9),   slope(0, 9),  slope(0, -9)};
    const Grid fine =
        fine_grid_of({{.display_faces = {larger_than_any_table, one_cell}}, outlined({notched})});

    for (int x = -18; x <= 18; ++x) {
        for (double y = -9; y <= 9; y += 0.5) {
            // The edges of the notch belong to the face, hence the strict comparisons. The margin
            // of 0.2 covers a sample anywhere in a cell of 0.5: being 0.25 off in both x and y
            // changes the height by 0.125 + 0.0625 = 0.1875.
            const bool in_notch = x > 6 && x < 12 && y > 0;
            EXPECT_NEAR(height_at(fine, {double(x), y}), in_notch ? no_part : slope(x, y).z, 0.2)
                << x << " " << y;
        }
    }
}

TEST_F(PartGrids, PinsBetweenThePlanesAreSeen) {
    // The plate is 0.3 wide and the rib 0.1, both less than a cell of 0.5, so cuts at that spacing
    // could pass them by.
    kit::BaseEntity grid_pin = kit::plate({{3.3F, 3.6F}, {3.3F, 3.6F}}, 12);
    grid_pin.display_polylines.clear();
    const Polyline3 rib{{-5.5, 2.4, 7}, {-5.4, 2.4, 7}, {-5.4, 2.6, 7}, {-5.5, 2.4, 7}};
    const Grid fine = fine_grid_of({grid_pin, outlined({rib})});
    EXPECT_EQ(height_at(fine, {3.5, 3.5}), 12);
    EXPECT_EQ(height_at(fine, {-5.5, 2.5}), 7);
}

TEST_F(PartGrids, AFaceFarWiderThanThePartIsCutOnlyOverThePart) {
    // Planes every 0.001 mm across the faces would be numbered in hundreds of millions, and the
    // samples of each section in as many.
    constexpr float far = 80'000;
    const Polyline3 square{
        {-far, -far, 2}, {far, -far, 2}, {far, far, 2}, {-far, far, 2}, {-far, -far, 2}};
    kit::write_surface_base({kit::plate({{-far, far}, {-far, far}}, 3), outlined({square})});
    // A failed assertion in the child process does not reach this one. ASSERT leaves the lambda
    // before the 1 is printed, so the check of the output notices it.
    const kit::Outcome outcome = scratch.run_forked(
        [] {
            ASSERT_EQ(foundation::rep_define_file(foundation::FRAME_CALCUL, "CAD"), WF_OK);
            Grid part = create_part_grids({{-1, 1}, {-1, 1}}, 0.001F).value();
            support::SurfaceBase base;
            ASSERT_EQ(crepiece(base, part, 0.001), 2);
            const Grid& fine = *part.finer;
            // Samples about one tolerance apart can step over a cell, so seven cells in ten are
            // enough.
            const bool most_raised = raised_cells(fine) * 10 >= 7 * std::ssize(fine.cells);
            const bool at_its_height = std::ranges::all_of(
                fine.cells, [](float cell) { return cell == no_part || cell == 3; });
            platform::console_list(static_cast<int>(most_raised && at_its_height));
        },
        {.time_limit = 30});
    EXPECT_EQ(outcome.exit_code, 0) << "the cuts of the faces took more than half a minute";
    EXPECT_THAT(outcome.out, testing::EndsWith("\n 1\n"));
}

TEST_F(PartGrids, OnlyMachinedSurfacesWithFacesAreDrawnAndBreaksAreNotJoined) {
    std::vector<kit::BaseEntity> entities(4, kit::plate({{-9, 9}, {-9, 9}}, 50));
    entities[0].kind = support::EntityKind::limit_curve;
    entities[1].state = support::entity_withdrawn;
    entities[2].exclusion = support::not_machined;
    entities[3].display_faces.clear();
    // The point at z = 99999 parts the outline into two pieces, and the polylines at x = 5 add two
    // more. Each piece is 1 long and raises 3 cells, such as those at y = 0, 0.5 and 1; joining a
    // gap would raise more.
    entities.push_back(outlined({{{0, 0, 1}, {0, 1, 1}, {0, 0, 99999}, {0, 8, 1}, {0, 9, 1}}}));
    entities.back().display_polylines = {{{5, 0, 2}, {5, 1, 2}}, {{5, 8, 2}, {5, 9, 2}}};

    const Grid fine = fine_grid_of(entities);
    EXPECT_EQ(raised_cells(fine), 4 * 3);
    EXPECT_EQ(height_at(fine, {5, 8.5}), 2);
}

}  // namespace
}  // namespace fravel::holder
