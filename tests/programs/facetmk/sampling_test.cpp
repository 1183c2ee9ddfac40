// Counts, the choice of form, refinement and normals.
#include <cmath>
#include <numbers>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "programs/facetmk/output/listing.hpp"
#include "programs/facetmk/sampling/density.hpp"
#include "programs/facetmk/sampling/normals.hpp"
#include "programs/facetmk/sampling/refinement.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/loaded_shapes.hpp"
#include "tests/kit/scratch.hpp"

namespace fravel::facetmk {
namespace {

using surface::CurrentSurface;

// Checks how a surface patch is turned into lines: how many a length and a radius ask for, whether
// grid or facettes is chosen, how far a grid is refined, and which normals and listed iso lines
// come out. The squares built by saddle have a deviation that can be worked out by hand. The
// result of echsrf feeds density_of, while choose_form is tried on densities filled in directly,
// so a change in the counts does not disturb the tests of the choice.
constexpr surface::ParameterBox unit_box;

/// A square of that size whose fourth corner is lifted.
CurrentSurface saddle(double size, double lift) {
    // The height over the square is lift * u * v, so a lift of 0 gives a plane.
    CurrentSurface surface;
    surface.load(surface::Patch{surface::EntityType::BezierPatch,
                                2,
                                2,
                                {{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {size, size, lift}}});
    return surface;
}

TEST(Density, CountsFollowTheRadiusAndThePrecision) {
    const Settings high;
    const Settings low{.high_precision = false};
    const Settings coarse{.display_only = true};
    // Length 100 at radius 10 in 112 steps has chords of 0.893 and a sagitta of 0.893 * 0.893 /
    // 80, near 0.01; 159 steps bring it near 0.005. At radius 400, 40 steps sag by 0.002 only, so
    // there the sagitta is not what sets the count.
    const struct {
        SampleLine line;
        const Settings& settings;
        int plain;
        int with_offset;
    } cases[] = {
        {{100, 10}, low, 113, 211},   {{100, 10}, high, 160, 297},  {{100, 10}, coarse, 27, 48},
        {{100, 50}, low, 72, 88},     {{100, 400}, high, 41, 42},   {{1000, 90000}, low, 13, 13},
        {{1000, 200000}, high, 7, 7}, {{1.01, 0.01}, high, 11, 22}, {{0.01, 10}, high, 0, 0},
    };
    for (const auto& [line, settings, plain, with_offset] : cases) {
        SCOPED_TRACE(testing::Message() << line.length << " long, radius " << line.radius);
        EXPECT_EQ(nbptsf(line, settings, Chords::plain), plain);
        EXPECT_EQ(nbptsf(line, settings, Chords::with_offset_radius), with_offset);
    }
}

// At radius 0.1 a sagitta of 0.001 would take chords near 0.028, about 74 steps over 2.1, yet 12
// is expected, so steps may not become too short. At radius 100000 a single step would keep 0.05,
// but 4 is expected for 120, so they may not become too long either.
TEST(Density, FacetCountsKeepTheirStepsWithinBounds) {
    EXPECT_EQ(nbptfa({100, 10}, 0.05), 52);
    EXPECT_EQ(nbptfa({120, 100000}, 0.05), 4);
    EXPECT_EQ(nbptfa({120, 200000}, 0.05), 2);
    EXPECT_EQ(nbptfa({2.1, 0.1}, 0.001), 12);
    EXPECT_EQ(nbptfa({2, 0.1}, 5), 5) << "the sagitta is the radius at most";
}

TEST(Density, APlaneNeedsTheFewestLinesAndAFarOrNarrowPieceNone) {
    CurrentSurface plane = saddle(100, 0);
    const Density density = density_of(echsrf(plane, unit_box), {});
    EXPECT_EQ(density.grid, (Counts{3, 3}));
    EXPECT_EQ(density.plain, (Counts{2, 2}));
    EXPECT_EQ(density.facet, (Counts{3, 3}));
    EXPECT_FALSE(density.is_negligible());

    // The strip spans 0.0004 of a side of 100, a width of 0.04.
    EXPECT_TRUE(density_of(echsrf(plane, {{0, 1}, {0, 0.0004F}}), {}).is_negligible());
    // fixech changes the surface itself, so this check has to stay last.
    plane.fixech(901);
    EXPECT_TRUE(density_of(echsrf(plane, unit_box), {}).is_negligible());
}

TEST(Form, FacettesReplaceAGridThatIsTooDenseOrUneven) {
    // The choice does not follow the shortest length in one direction: 30 and 0.05 keep the grid,
    // 1 and 0.04 do not. In the last case the grid has 4e12 nodes, more than a 32-bit int can
    // hold.
    const struct {
        int grid;
        int plain;
        double shortest;
        Form form;
    } cases[] = {
        {20, 18, 30, Form::grid},           {17, 5, 30, Form::grid},
        {20, 5, 30, Form::facettes},        {60, 40, 30, Form::facettes},
        {60, 45, 30, Form::grid},           {20, 18, 1, Form::facettes},
        {20, 18, 0.04, Form::facettes},     {20, 18, 0.05, Form::grid},
        {2000000, 1900000, 30, Form::grid},
    };
    for (const auto& [grid, plain, shortest, form] : cases) {
        const Density density{{30, shortest}, {30, 30}, {grid, grid}, {plain, plain}};
        const FormChoice choice = choose_form(density, {});
        EXPECT_EQ(choice.form, form) << grid << " " << plain << " " << shortest;
        EXPECT_EQ(choice.counts.u, form == Form::grid ? grid : plain);
        EXPECT_EQ(choose_form(density, {.forced_facets = true}).form, Form::facettes);
    }
}

// With 10 and 5 lines the cells measure 40 / 9 = 4.4 by 100 / 4 = 25, so the second count rises to
// 10. A count of 3 marks a straight direction and stays, though its cells are 50 long.
TEST(Form, LongCellsAreDividedUnlessTheirDirectionIsStraight) {
    EXPECT_EQ(with_even_cells({10, 5}, {40, 100}), (Counts{10, 10}));
    EXPECT_EQ(with_even_cells({4, 5}, {200, 100}), (Counts{10, 5}));
    EXPECT_EQ(with_even_cells({10, 3}, {40, 100}), (Counts{10, 3}));
}

TEST(Refinement, EndsAtThePrecisionOrAtALimit) {
    const auto refined = [](double size, double lift, double precision) {
        CurrentSurface surface = saddle(size, lift);
        return refined_grid(surface, unit_box, {3, 3}, {precision, {size, size}});
    };
    EXPECT_EQ(refined(100, 0, 0.005).counts(), (Counts{3, 3}));

    // A cell of the saddle twists by the lift over the number of cells: 3, 14, 44 and 66 lines.
    const Grid fine = refined(100, 20, 0.005);
    // At 44 lines the deviation is 20 / (43 * 43) = 0.011, still above 0.005; at 66 it is 0.0047
    // and refinement ends.
    EXPECT_EQ(fine.counts(), (Counts{66, 66}));
    EXPECT_NEAR(deviation_of(fine), 20.0 / (65 * 65), 1e-6);

    // These end at a limit: 21 steps over 20 still leave 20 / (21 * 21) = 0.045. A precision of -1
    // can never be met, so even a plane is refined until the limit.
    EXPECT_EQ(refined(20, 20, 0.005).counts(), (Counts{22, 22}));
    EXPECT_EQ(refined(1000, 900, 0.005).counts(), (Counts{195, 195}));
    EXPECT_EQ(refined(1000, 0, -1).counts(), (Counts{195, 195}));
}

TEST(Normals, AreTrueAndUpwardOverAWholeSphereWithItsPoles) {
    const kit::Scratch scratch;
    constexpr Vec3d centre{3000, -2000, 500};
    CurrentSurface sphere;
    kit::load_nurbs(sphere, kit::nurbs_sphere(centre, 20));
    const Normals normals(sphere, unit_box, {100, 50}, {126, 63});
    for (const float v : grduv({}, 24)) {
        for (const float u : grduv({}, 17)) {
            const auto [point, normal] = normals.norsrf({u, v});
            // A whole row of parameters shrinks to one point at each pole, so the normal there
            // gets a wider tolerance.
            const double degrees = v == 0 || v == 1 ? 5 : 0.5;
            // Normals are turned upward and so point inward on the lower half, which is why the
            // sign of the product is dropped.
            EXPECT_GT(std::abs(dot(normal, point - centre)) / distance(point, centre),
                      std::cos(degrees * std::numbers::pi / 180))
                << u << " " << v;
            EXPECT_NEAR(length(normal), 1, 1e-6);
            EXPECT_GE(normal.z, 0);
        }
    }
}

TEST(Normals, PointUpWhereTheSurfaceHasNoPlane) {
    for (const double length : {0.0, 50.0}) {
        CurrentSurface line;
        // Both directions are parallel, or null for length 0, so their cross product gives no
        // normal.
        line.load(surface::ParametricPlane{{}, {0, 0, length}, {0, 0, length}});
        const Normals normals(line, unit_box, {3, 3}, {length, length});
        EXPECT_EQ(normals.norsrf({0.5, 0.5}).normal, Vec3(0, 0, 1));
    }
}

TEST(Listing, IsoLinesAreSimplifiedAndAReducedListingKeepsAThird) {
    const kit::Scratch scratch;
    CurrentSurface plane = saddle(12, 0);
    auto file = platform::TextWriter::create("iso.res").value();
    lstiso(plane, unit_box, {12, 3}, {5, 5}, IsoListing::reduced, file);
    file.close();

    const std::vector<std::string> lines = kit::lines_of(kit::read_file("iso.res"));
    // Each straight line shrinks to two end points and a separator row, so five lines one way and
    // three the other make 24 rows.
    ASSERT_EQ(lines.size(), (5 + 3) * 3);
    EXPECT_EQ(lines[4], "    12.000     3.000     0.000   800");
    EXPECT_EQ(lines[5], "  99999.00  99999.00  99999.00  9999");
    // Row 19 is 6 * 3 + 1, the end of the second of the three lines, at x = 12 / 2.
    EXPECT_EQ(lines[19], "     6.000    12.000     0.000   800");
}

}  // namespace
}  // namespace fravel::facetmk
