/*
 * Checks surface evaluation against closed forms: each test loads a shape into a CurrentSurface
 * and compares the points it returns with a formula worked out separately. Shapes arrive as
 * objects built in the test, or as text that goes through the readers first, so those tests cover
 * the reading too. The fixture holds one surface which the helpers load and the tests then query,
 * so a load or a new CurrentSurface has to come before the points that depend on it. Later tests
 * reuse the fixture for offset points, whose settings are written through offset() after the load.
 * Random data comes from fixed seeds and is the same on each run.
 */
#include <cmath>
#include <random>
#include <vector>

#include "surface/evaluation/bases.hpp"
#include "surface/evaluation/ruled_points.hpp"
#include "surface/evaluation/srfeval.hpp"
#include "surface/shapes/frame.hpp"
#include "tests/kit/patterns.hpp"
#include "tests/surface/fixtures.hpp"

namespace fravel::surface {
namespace {

using ClosedForm = std::function<Vec3d(double, double)>;

class Evaluation : public InScratch {
protected:
    // The fatal assertion sits in a lambda, so a mismatch leaves that call and not the calling
    // test; the streamed parameters tell which grid point failed.
    void expect_points(const ParameterBox& box, const ClosedForm& expected) {
        for_grid(box, [&](double u, double v) {
            ASSERT_TRUE(near(surface.calpo(u, v), expected(u, v))) << "at " << u << ", " << v;
        });
    }

    /// Returns the box of the surface.
    ParameterBox load_text(const std::string& text) {
        // The dereference below relies on this load having left a StoreSurface as the current
        // shape, since the box is taken from that shape and not from the text.
        surface.load(read_store_surface(text));
        return chprms(*surface.shape_if<StoreSurface>()).box;
    }

    /// Reads a grid of patches the way a converter does.
    void load_grid(const std::string& text) {
        // The order of the reads is the file format: header, u breakpoints behind their count, v
        // breakpoints behind theirs, then nu * nv patches, each behind its own header.
        platform::TextReader file = reader_of(text);
        const EntityHeader header = li15(file).value();
        Patchwork grid{header.type};
        grid.breakpoints.u = lirels(file, liint1(file));
        grid.breakpoints.v = lirels(file, liint1(file));
        // Sizes the grid from the header before the loop starts placing patches in it by index.
        grid.grid.inigrp(header.nu, header.nv);
        const bool u_fastest = header.type == EntityType::PatchworkSurface;
        // The surface type decides which index runs fastest. With nu = 3 and nv = 2, patch k = 4
        // goes to (1, 1) when u is fastest and to (2, 0) when v is.
        for (int k = 0; k < header.nu * header.nv; ++k) {
            const EntityHeader patch = litete(file).value();
            grid.add(u_fastest ? k % header.nu : k / header.nv,
                     u_fastest ? k / header.nu : k % header.nv,
                     read_patch(file, patch.type, patch.nu, patch.nv), surface.poles());
        }
        // Comes after the loop, because the patches are added with the surface's own poles() and
        // the grid must be complete when it is loaded.
        surface.load(grid);
    }

    CurrentSurface surface;
    const Vec3d centre{7, -3, 11};
    // Five poles in u and three in v. The unequal counts make an exchange of the two directions
    // show up as wrong points.
    const PoleGrid hills = bezier_hills(5, 3, {40, 30, 8}, centre);
};

// Rodrigues' rotation formula about the line through a given point, with the angle in radians. The
// axis must have unit length, or the cross and dot terms are scaled wrongly. A quarter turn about
// z through the origin takes (1, 0, 0) to (0, 1, 0).
Vec3d rotated(Vec3d point, Vec3d through, Vec3d axis, double angle) {
    const Vec3d arm = point - through;
    return through + std::cos(angle) * arm + std::sin(angle) * cross(axis, arm) +
           (1 - std::cos(angle)) * dot(axis, arm) * axis;
}

/// How far a point lies from each of the kit's quadrics, a torus and a plane; negative inside or
/// below.
struct KnownShape {
    Nurbs nurbs;
    // Takes the distance from the vertical line through the centre and the height above the
    // centre, so one function serves all the way round the shape.
    std::function<double(double radius, double height)> gap;
};

// The cone's factors 0.8 and 0.6 form a unit normal, which makes the result a true distance: at
// its top, radius 10 and height 40, it gives 0.8 * -30 + 0.6 * 40 = 0. The plane's corner is moved
// by (-20, -10, 0) from the centre, so the plane passes through the centre's height and the height
// alone is its gap.
std::vector<KnownShape> known_shapes(Vec3d centre) {
    return {
        {nurbs_sphere(centre, 25), [](double r, double z) { return std::hypot(r, z) - 25; }},
        {nurbs_cylinder(centre, 12, 40), [](double r, double) { return r - 12; }},
        {nurbs_cone(centre, 40, 10, 40),
         [](double r, double z) { return 0.8 * (r - 40) + 0.6 * z; }},
        {nurbs_torus(centre, 30, 8), [](double r, double z) { return std::hypot(r - 30, z) - 8; }},
        {nurbs_plane(centre - Vec3d(20, 10, 0), {50, 0, 0}, {0, 40, 0}),
         [](double, double z) { return z; }},
    };
}

TEST_F(Evaluation, NurbsQuadricsToriAndPlanesLieOnTheirClosedForms) {
    for (const KnownShape& shape : known_shapes(centre)) {
        load_nurbs(surface, shape.nurbs);
        // The gap only shows that a point lies somewhere on the shape. The comparison with
        // textbook_point afterwards also ties it to the right parameters.
        for_grid({}, [&](double u, double v) {
            const Vec3d point = surface.calpo(u, v) - centre;
            ASSERT_NEAR(shape.gap(length(point.xy()), point.z), 0, rounding);
        });
        expect_points({}, [&](double u, double v) { return textbook_point(shape.nurbs, u, v); });
    }
}

TEST_F(Evaluation, NurbsPointsDoNotDependOnTheOrderOfAsking) {
    // The pairs cover equal degrees, a low one beside a higher one, and degree 28, which needs at
    // least 29 of the 31 poles in u.
    for (const auto& [degree_u, degree_v] : {std::pair(3, 3), {1, 5}, {28, 2}}) {
        Nurbs nurbs = nurbs_hills(31, 9, degree_u, degree_v, {60, 40, 9});
        std::mt19937 random(7);
        // Weights run from 0.5 to 2.375 in steps of an eighth. They stay positive, so the weighted
        // sum that a rational point is divided by cannot vanish.
        for (Pole& pole : nurbs.poles) pole.weight = 0.5 + random() % 16 / 8.0;
        load_nurbs(surface, nurbs);
        CurrentSurface forgetful;
        load_nurbs(forgetful, nurbs);
        for (int i = 0; i < 400; ++i) {
            // There are 41 values of u and 5 of v, thus 205 pairs for 400 draws, so some pairs are
            // bound to come up again after other points were asked for.
            const double u = random() % 41 / 40.0;
            const double v = random() % 5 / 4.0;
            // Loading the shape again before each point gives an evaluation with no earlier
            // question behind it, while the other surface keeps whatever it retains between calls.
            // The two must then agree exactly, not just closely.
            forgetful.load(forgetful.shape());
            ASSERT_EQ(surface.exact_point(u, v), forgetful.exact_point(u, v));
            ASSERT_TRUE(near(surface.calpo(u, v), textbook_point(nurbs, u, v)));
        }
    }
}

// Compares the basis computed from the knots alone with the one that is also handed precomputed
// reciprocals. Equality is exact, so a reciprocal that rounds differently from the plain path
// fails the test.
TEST(Bases, WorkedOutReciprocalsGiveTheSameBasisBitForBit) {
    std::mt19937 random(11);
    for (const int degree : {1, 2, 3, 5, 28}) {
        std::vector<float> knots(degree, -2);
        // Adds 40 knots in steps of 0, 1 or 2 sevenths. A step of 0 repeats a knot and makes an
        // empty span, where a reciprocal of the span's width would be infinite.
        for (float knot = -2; knots.size() < 40U + degree; knot += static_cast<float>(random() % 3))
            knots.push_back(knot / 7);
        // Repeats the last knot as often as the degree, to match the repeated -2 at the start; the
        // vector ends up with 40 + 2 * degree knots.
        knots.insert(knots.end(), degree, knots.back());
        const std::vector<double> reciprocals = knot_reciprocals(knots, degree);
        for (double t = -1; t < 7; t += 0.0123) {
            // A random starting hint, unrelated to t, is given to both calls alike, so the search
            // has to cope with hints far from the right span.
            const int hint = static_cast<int>(random() % 40);
            const auto [plain, quick] = with_known_degree(degree, [&](auto known) {
                return std::pair(basnrb(knots, known, t, hint),
                                 basnrb(knots, known, t, hint, reciprocals));
            });
            ASSERT_EQ(quick.first, plain.first);
            // A basis of this degree has degree + 1 values that can differ from zero, hence the
            // inclusive bound.
            for (int i = 0; i <= degree; ++i) ASSERT_EQ(quick.values[i], plain.values[i]) << t;
        }
    }
}

TEST_F(Evaluation, ParametersOutsideTheKnotsStayOnThePoles) {
    Nurbs nurbs = nurbs_hills(5, 4, 3, 2, {60, 40, 9});
    // Five poles of degree 3 take nine knots, and the curve is defined from knot 3 to knot 5, here
    // 0 to 2. That is why the expected points clamp u to 0..2 although the knots run from -3 to 5.
    nurbs.knots_u = {-3, -2, -1, 0, 1, 2, 3, 4, 5};
    load_nurbs(surface, nurbs);
    expect_points({{-4, 6}, {-1, 2}}, [&](double u, double v) {
        return textbook_point(nurbs, std::clamp(u, 0.0, 2.0), std::clamp(v, 0.0, 1.0));
    });

    // Three poles of degree 2 over knots 0 to 5 are defined on 2..3 only. Parameter 0.5 is
    // therefore taken as 2, midway between the first two poles, and 4.5 as 3, midway between the
    // last two.
    NurbsCurve curve{{{{0, 0, 0}, 2}, {{6, 0, 0}, 2}, {{6, 6, 0}, 2}}, 2, {0, 1, 2, 3, 4, 5}, true};
    EXPECT_TRUE(near(evnurc(curve, basbsc(curve, 0.5)), {3, 0, 0}));
    EXPECT_TRUE(near(evnurc(curve, basbsc(curve, 4.5)), {6, 3, 0}));
    // Without the division by the weights, the weight 2 stays in the result: the point (6, 3, 0)
    // at parameter 3 comes out as (12, 6, 0).
    curve.rational = false;
    EXPECT_TRUE(near(evnurc(curve, basbsc(curve, 3)), {12, 6, 0}));
    // Six equal knots leave no span of positive length. The expected answer is the origin, not the
    // outcome of a division by zero.
    curve.knots.assign(6, 1);
    EXPECT_TRUE(near(evnurc(curve, basbsc(curve, 1)), {0, 0, 0}));

    // At a repeated knot the span that starts there is chosen: 1 gives 1..3, not 0..1. Values
    // beyond the ends get the nearest span of positive length within the index limits passed in.
    const std::vector<float> knots{0, 0, 1, 1, 3, 3};
    EXPECT_EQ(rchnoe(knots, 0, 5, 1), (Range{1, 3}));
    EXPECT_EQ(rchnoe(knots, 0, 5, 9), (Range{1, 3}));
    EXPECT_EQ(rchnoe(knots, 1, 3, -9), (Range{0, 1}));
}

TEST_F(Evaluation, APatchIsTheSameInBothBasesAndSwapsOnRequest) {
    const Patch bezier{EntityType::BezierPatch, 5, 3, hills.poles};
    const Patch power{EntityType::PowerPatch, 5, 3, in_power_basis(hills).poles};
    const auto straight = [&](double u, double v) { return bezier_point(hills, u, v); };
    const auto swapped = [&](double u, double v) { return bezier_point(hills, v, u); };
    for (const Patch& patch : {bezier, power}) {
        // A new surface is made for each setting, since the swap is given to the constructor.
        // Transposing the patch with the swap off must give the same points as the original patch
        // with the swap on.
        surface = CurrentSurface(Swap::off);
        surface.load(patch);
        expect_points({}, straight);
        surface.load(transposed(patch));
        expect_points({{0, 1}, {1, 0}}, swapped);
        surface = CurrentSurface(Swap::on);
        surface.load(patch);
        expect_points({}, swapped);
    }
    // These two take u as a number but v as ready-made weights, one for each of the three poles in
    // v, so the weights have to be built for 3 and not for 5.
    EXPECT_TRUE(near(evbezr(bezier.poles, 0.2, basbez(0.7, 3).weights()), straight(0.2, 0.7)));
    EXPECT_TRUE(near(evpuis(power.poles, 0.2, baspui(0.7, 3).weights()), straight(0.2, 0.7)));
}

TEST_F(Evaluation, APatchReachesAsFarAsItsPolesOverItsRangesHoweverFarFromZero) {
    // Over its ranges a power-basis patch is in Bernstein form the Bezier patch it came from.
    double farthest_pole = 0;
    // The reach is measured as the largest absolute coordinate, not as a distance from the origin,
    // so the reference value is gathered one coordinate at a time.
    for (const Vec3d pole : hills.poles) {
        farthest_pole =
            std::max({farthest_pole, std::abs(pole.x), std::abs(pole.y), std::abs(pole.z)});
    }
    const struct {
        Range u;
        Range v;
    } ranges[] = {{{0, 1}, {0, 1}}, {{250, 300}, {-180, -140}}, {{-7, -4}, {0.5, 0.52F}}};
    for (const auto& [u, v] : ranges) {
        SCOPED_TRACE(testing::Message() << u.start << " " << v.start);
        // The power coefficients are rewritten so that the patch takes over these ranges the
        // values it had over the unit square. Far from zero, at u = 250..300, the terms are large
        // and cancel each other, so adding up their sizes would give far too high a bound.
        const Patch power{
            EntityType::PowerPatch, 5, 3,
            over_ranges(in_power_basis(hills), {u.start, u.end}, {v.start, v.end}).poles};
        EXPECT_NEAR(reach(power, {u, v}) / farthest_pole, 1, 1e-6);
        // Any part of the ranges, or past them, holds no point beyond the bound.
        const ParameterBox wider{{static_cast<float>(u.at(-0.5)), static_cast<float>(u.at(0.4))},
                                 {static_cast<float>(v.at(0.3)), static_cast<float>(v.at(1.2))}};
        // For the range 250..300 the wider box runs from 225 to 270, fractions -0.5 to 0.4. The
        // loops step through the same fractions, so each tested point belongs to a parameter
        // inside the box.
        const double bound = reach(power, wider);
        for (double s = -0.5; s <= 0.4; s += 0.05) {
            for (double t = 0.3; t <= 1.2; t += 0.05) {
                const Vec3d point = bezier_point(hills, s, t);
                EXPECT_LE(std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)}),
                          bound * (1 + 1e-9));
            }
        }
        // A u range up to 1e30 makes the higher powers enormous, and the bound has to come out as
        // implausible.
        EXPECT_FALSE(is_plausible(reach(power, {{0, 1e30F}, v})));
    }
}

// The breakpoints are unevenly spaced and differ in number, three patches in u and two in v, so an
// exchanged index or a wrong patch width moves the points.
TEST_F(Evaluation, GridsRunAlongTheirOwnIndexWithUnequalPoleCounts) {
    const std::vector<double> u_breakpoints{2, 2.5, 4, 6};
    const std::vector<double> v_breakpoints{-1, 0.5, 1};
    const ParameterBox box{{2, 6}, {-1, 1}};
    for (const int patch_type : {2, 4}) {
        surface = CurrentSurface(Swap::on);
        load_grid(grid_text(8, patch_type, hills, u_breakpoints, v_breakpoints));
        expect_points(
            box, [&](double u, double v) { return bezier_point(hills, (v + 1) / 2, (u - 2) / 4); });
        // A parameter on a breakpoint belongs to the patch that ends there, so u = 2.5 is local 1.
        // Here local values are fractions of the patch: v = 0.75 lies halfway along 0.5..1.
        EXPECT_EQ(surface.locpat(2.5, 0.75).local, Vec2d(1, 0.5));
        // Below the first breakpoint the local value runs on, (1 - 2) / 0.5 = -2, while above the
        // last one it stops at 1.
        EXPECT_EQ(surface.locpat(1, 9).local, Vec2d(-2, 1));

        // For this grid type the swap setting must make no difference, so both settings share one
        // expected formula.
        for (const Swap swap : {Swap::on, Swap::off}) {
            surface = CurrentSurface(swap);
            load_grid(grid_text(20, patch_type, hills, u_breakpoints, v_breakpoints));
            expect_points(box, [&](double u, double v) {
                return bezier_point(hills, (u - 2) / 4, (v + 1) / 2);
            });
            // In this grid type a local value is the plain distance from the patch's start, 5.5 -
            // 4 = 1.5 and 0.75 - 0.5 = 0.25, not a fraction.
            EXPECT_EQ(surface.locpat(5.5, 0.75).local, Vec2d(1.5, 0.25));
        }
    }
}

TEST_F(Evaluation, EveryGeneratrixIsTurnedAboutItsAxisOverItsOwnRange) {
    // Dividing by 3, the length of (2, -1, 2), gives the unit axis that rotated() needs.
    const Vec3d axis = Vec3d(2, -1, 2) / 3;
    const Arc arc{{20, 5, 0}, 6, 0.5, 2.5, {0.6, 0, 0.8}, {0, 1, 0}};
    const PoleGrid cubic{4, 1, {{5, 0, 0}, {9, 1, 4}, {3, -1, 8}, {6, 0, 12}}};
    const auto on_cubic = [&](double t) { return bezier_point(cubic, t); };
    Nurbs circle = nurbs_circle({20, 0, 3}, 4);
    // Stretches the circle's knots from 0..1 to 3..7, so a reader that assumes a unit range would
    // place the points wrongly.
    for (double& knot : circle.knots_u) knot = 3 + 4 * knot;

    const struct {
        std::string text;
        Range range;
        std::function<Vec3d(double)> point;
    } generatrices[] = {
        {arc_text(arc), {0.5, 2.5}, [&](double t) { return arc.at(t); }},
        {segment_text({1, 2, 3}, {9, 2, 7}),
         {},
         [](double t) { return Vec3d(1 + 8 * t, 2, 3 + 4 * t); }},
        {patch_text(1, cubic), {}, on_cubic},
        {patch_text(6, cubic), {}, on_cubic},
        {patch_text(4, in_power_basis(cubic)), {}, on_cubic},
        {"4 1 5 0\n-0.5 1.25\n" + points_text(in_power_basis(cubic).poles), {-0.5, 1.25}, on_cubic},
        {nurbs_text(circle), {3, 7}, [&](double t) { return textbook_point(circle, t); }},
    };
    for (const auto& generatrix : generatrices) {
        SCOPED_TRACE(generatrix.text);
        // The angles run backwards, from 5 to -1, and the box must keep that order instead of
        // sorting its ends.
        const ParameterBox box = load_text(revolution_text(centre, axis, 5, -1, generatrix.text));
        EXPECT_EQ(box, (ParameterBox{generatrix.range, {5, -1}}));
        expect_points(
            box, [&](double u, double v) { return rotated(generatrix.point(u), centre, axis, v); });
    }
}

// The axis is given with length 5, and the reference point (1, 1, 9) lies on the axis itself and
// so names no direction beside it. The segment keeps a distance of 3 from the axis, so the result
// is a cylinder of radius 3.
TEST_F(Evaluation, AnAxisNeedsNoUnitLengthAndNoReferenceBesideIt) {
    const ParameterBox box =
        load_text("2 2 11 0\n0 6\n1 1 0\n0 0 5\n1 1 9\n" + segment_text({4, 1, 0}, {4, 1, 8}));
    expect_points(box, [](double u, double v) {
        return Vec3d(1 + 3 * std::cos(v), 1 + 3 * std::sin(v), 8 * u);
    });
}

// Each member takes up the length of its own range: 1.5 for the first arc, 2 for the segment and 1
// for the arc that runs from 0.5 down to -0.5. The total is 4.5, with joins at 1.5 and 3.5. Both
// angles are 0, so the revolution leaves the curve where it is.
TEST_F(Evaluation, ACompositeRunsThroughItsMembersWithoutABreak) {
    const Arc first{{10, 0, 0}, 4, 1, 2.5};
    const Arc backwards{{0, 9, 0}, 2, 0.5, -0.5};
    const ParameterBox box = load_text(revolution_text(
        {}, {1, 0, 0}, 0, 0,
        composite_text({arc_text(first),
                        "1 1 27 0\n0 2\n" + points_text({first.at(2.5), backwards.at(0.5)}),
                        arc_text(backwards)})));
    EXPECT_EQ(box.u, (Range{0, 4.5}));
    expect_points(box, [&](double t, double) {
        if (t <= 1.5) return first.at(1 + t);
        return t <= 3.5 ? lerp(first.at(2.5), backwards.at(0.5), (t - 1.5) / 2)
                        : backwards.at(4 - t);
    });
    // Just past a join, by 0.0001, the point still comes from the member before it; 0.0003 past
    // the end of the last member is refused.
    EXPECT_TRUE(near(surface.calpo(1.5001, 0), first.at(2.5001)));
    EXPECT_THAT(stop_message([&] { (void)surface.calpo(4.5003, 0); }),
                HasSubstr("Component curve not found,u*100=450"));
}

// Each curve's own range is mapped to u from 0 to 1. The upper one is used from 1 down to 0.5,
// hence its parameter 1 - u / 2.
TEST_F(Evaluation, ARuledSurfaceKeepsBothCurvesOverTheUnitSquare) {
    const PoleGrid low{3, 1, {{0, 0, 0}, {5, 9, 0}, {10, 0, 1}}};
    const PoleGrid high{2, 1, {{0, 0, 7}, {12, 1, 9}}};
    const ParameterBox box =
        load_text(ruled_text({patch_text(6, low)}, {patch_text(6, high), 1, 0.5}));
    EXPECT_EQ(box, ParameterBox());
    expect_points(box, [&](double u, double v) {
        return lerp(bezier_point(low, u), bezier_point(high, 1 - u / 2), v);
    });

    EXPECT_EQ(load_text(ruled_text({arc_text({{}, 9}), 1, 4}, {arc_text({{0, 0, 5}, 3}), 1, 4})),
              box);
    // Both arcs cover the same angles, so a straight blend between them is again an arc: at v =
    // 0.5 its radius is 6 and its height 2.5.
    expect_points(box, [](double u, double v) {
        return Arc{{0, 0, 5 * v}, 9 - 6 * v}.at(1 + 3 * u);
    });
}

TEST_F(Evaluation, TheScaleMultipliesEverythingButSampledGeneratrices) {
    surface.fixech(2);
    surface.load(ParametricPlane{{1, 2, 3}, {1, 0, 1}, {0, 4, 0}});
    // Unscaled, the point is (1, 2, 3) + 2 * (1, 0, 1) - (0, 4, 0) = (3, -2, 5), and the scale
    // doubles it.
    EXPECT_EQ(surface.calpo(2, -1), Vec3(6, -4, 10));

    GeneratrixLists lists{{{{{0, 0, 0}, 0}, {{4, 0, 0}, 2}, {{4, 8, 0}, 10}}, {0, 10}},
                          {{{{0, 0, 6}, 0}, {{20, 0, 6}, 10}}, {0, 10}},
                          {1, 5}};
    surface.load(lists);
    // At u = 3 the first list gives (4, 1, 0), an eighth of the way from parameter 2 to 10, and
    // the second gives (6, 0, 6). Their midpoint is (5, 0.5, 3), with the scale of 2 left out. A u
    // below the range stays on the first point.
    EXPECT_EQ(surface.calpo(3, 0.5), Vec3(5, 0.5, 3));
    EXPECT_EQ(surface.calpo(-3, 0), Vec3(0, 0, 0));
    // Reversed, the second list is read at 10 - 3 = 7, which gives x = 14. With v scaled, v = 4
    // rests wholly on that second curve.
    lists.second_reversed = lists.scales_v = true;
    surface.load(lists);
    EXPECT_EQ(surface.calpo(3, 4), Vec3(14, 0, 6));
}

TEST_F(Evaluation, HalvingFindsTheSameGeneratrixSegmentAsWalking) {
    std::mt19937 random(3);
    Generatrix curve{.range = {-2, 70}};
    // Steps of 0 give points that share a parameter, where the two searches could settle on
    // different segments. The declared range of -2..70 reaches past the points at both ends.
    for (float t = 0; t < 60; t += static_cast<float>(random() % 3)) {
        curve.points.push_back({Vec3(random() % 99, random() % 99, 0), t});
    }
    GeneratrixLists lists{curve, curve};
    ASSERT_EQ(fastest_search(lists), GeneratrixSearch::by_halving);
    for (double u = -3; u < 72; u += 0.25) {
        ASSERT_EQ(calp17(lists, u, 0, GeneratrixSearch::by_halving), calp17(lists, u, 0));
    }

    // After a separator the parameters may start again lower. At 1.5 the answer has to come from
    // the second piece, halfway between 5 and 7, though the first piece ends at 1.
    lists.first.points = {
        {{0, 0, 0}, 0}, {{1, 0, 0}, 1}, {{}, separator}, {{5, 0, 0}, 1}, {{7, 0, 0}, 2}};
    surface.load(lists);
    EXPECT_EQ(surface.calpo(1.5, 0), Vec3(6, 0, 0));
}

// Some shapes may be turned down on loading and others not until a point is asked for, so each
// case does both and compares only the message.
TEST_F(Evaluation, RefusesShapesThatItCannotEvaluate) {
    Nurbs weightless = nurbs_plane({}, {1, 0, 0}, {0, 1, 0});
    // At parameter (0, 0) only the corner pole counts, so a zero weight there makes the whole sum
    // of weights zero.
    weightless.poles.front().weight = 0;
    // Three breakpoints in u call for two patches, but the grid is sized for one.
    Patchwork short_grid{.breakpoints = {{0, 1, 2}, {0, 1}}};
    short_grid.grid.inigrp(1, 1);
    short_grid.add(0, 0, {EntityType::BezierPatch, 5, 3, hills.poles}, surface.poles());

    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] {
             surface.load(Patch{EntityType{3}, 5, 3, hills.poles});
         },
         "type de surface 3 inconnu"},
        {[&] {
             // A 5 by 4 patch needs 20 poles, while hills has 15.
             surface.load(Patch{EntityType::BezierPatch, 5, 4, hills.poles});
         },
         "do not fit"},
        {[&] { surface.load(short_grid); }, "do not fit"},
        {[&] { surface.load(GeneratrixLists{}); }, "do not fit"},
        {[&] { surface.load(NurbsDescription{}); }, "do not fit"},
        {[&] { load_nurbs(surface, weightless); }, "weights sum to zero"},
    };
    for (const auto& refusal : cases) {
        EXPECT_THAT(stop_message([&] { refusal.first(), (void)surface.calpo(0, 0); }),
                    HasSubstr(refusal.second));
    }
}

TEST_F(Evaluation, RotationFramesTurnAboutAnyAxis) {
    const Vec3d point{4, 9, -2};
    for (const Vec3d axis :
         {Vec3d(1, 0, 0), Vec3d(0, 0, 1), Vec3d(0, 0, -1), Vec3d(2, -1, 2) / 3}) {
        const Frame turn = crtmax(centre, axis, 0.7);
        EXPECT_TRUE(near(trfpnt(turn, point), rotated(point, centre, axis, 0.7)));
        const Frame shift{.origin{1, 2, 3}};
        // The product applies its first frame first: the point is shifted, then turned. Exchanging
        // the arguments would turn the point before the shift.
        EXPECT_TRUE(near(trfpnt(prdrep(shift, turn), point), trfpnt(turn, point + shift.origin)));
    }
    EXPECT_THAT(stop_message([] { (void)crtmax({}, {0, 0, 2}, 1); }), HasSubstr("non-unitaire"));
    // The text goes to standard output, so it is produced in a forked run, whose output comes back
    // as a string.
    EXPECT_THAT(scratch.run_forked([] {
                           impmat("turn", crtmax({}, {1, 0, 0}, 0));
                       })
                    .out,
                kit::ContainsRegex("^ CRTMAX - n= 1.*\n turn:\n  1.000000 .0.000000"));
}

using Offset = Evaluation;

TEST_F(Offset, KeepsItsDistanceAlongTheNormalUpToTheBorders) {
    // A difference step of a hundredth of a turn tilts the normal by half of that.
    const double tilt_loss = 1 - std::cos(std::hypot(pi / 100, pi / 100) * 1.1);
    for (const KnownShape& shape : known_shapes(centre)) {
        load_nurbs(surface, shape.nurbs);
        for (const float distance : {2.0F, -1.5F}) {
            surface.offset().distance = distance;
            // The grid stops at 0.02 and 0.98 in v, away from the ends, where a shape such as the
            // sphere closes to a point and a difference across u has no length.
            for_grid({{0, 1}, {0.02F, 0.98F}}, [&](double u, double v) {
                const Vec3d point = surface.calofs(u, v) - centre;
                ASSERT_NEAR(shape.gap(length(point.xy()), point.z), distance, 2 * 2 * tilt_loss);
            });
        }
    }
    // An offset this small leaves the point exactly where it was, hence equality and not a
    // tolerance.
    surface.offset().distance = 0.005F;
    EXPECT_EQ(surface.calofs(0.3, 0.3), surface.calpo(0.3, 0.3));
}

TEST_F(Offset, ANarrowPieceFollowsItsOwnNormals) {
    load_nurbs(surface, nurbs_cylinder({}, 12, 40));
    const ParameterBox strip{{0, 0.5}, {0.5, 0.501F}};
    // The second box is the same strip with its v ends exchanged, so a box that runs backwards
    // must still put the offset outside, at 12 + 3 = 15.
    for (const ParameterBox& box : {strip, ParameterBox{strip.u, {strip.v.end, strip.v.start}}}) {
        surface.offset() = {.distance = 3, .box = box, .centre = box.centre()};
        for_grid(box, [&](double u, double v) {
            ASSERT_NEAR(length(surface.calofs(u, v).xy()), 15, 0.001);
        });
    }
}

TEST_F(Offset, APoleAndThePointsBesideItStayOnTheOffsetSphere) {
    load_nurbs(surface, nurbs_sphere({}, 25));
    surface.offset().distance = 2;
    // Approaches both ends of v in about 200 steps of a millionth, because a normal found by
    // differences is least certain where the rings of the sphere shrink to nothing.
    for (double v = 0; v < 0.0002; v += 0.000001) {
        for (const double at : {v, 1 - v})
            ASSERT_NEAR(length(surface.calofs(0, at)), 27, 0.01) << at;
    }
}

TEST_F(Offset, ACollapsedEdgeIsMovedToTheSameSideAsTheRest) {
    // The two poles at v = 0 coincide, so the derivative along u is zero on that edge and gives no
    // normal. At v = 1 it is (-9, 0, 0), which with the direction of v gives a normal towards -z;
    // the edge has to follow that side.
    surface.load(Patch{EntityType::BezierPatch, 2, 2, {{}, {}, {9, 9, 0}, {0, 9, 0}}});
    surface.offset().distance = 2;
    EXPECT_EQ(surface.calofs(0.3, 0), Vec3(0, 0, -2));
    EXPECT_EQ(surface.calofs(0.3, 1).z, -2);
}

TEST_F(Offset, TheReferenceChoosesTheSideOnce) {
    // With u along y and v along x the normal points to -z, against the first reference, so the
    // side has to change.
    surface.load(ParametricPlane{{}, {0, 50, 0}, {50, 0, 0}});
    surface.offset() = {.distance = 2, .reference = {0, 0, 1}};
    // The second call must find the side already agreeing with the reference and leave it, or the
    // offset would flip back.
    for (int call = 0; call < 2; ++call) {
        surface.choose_offset_side();
        EXPECT_EQ(surface.calofs(0, 0), Vec3(0, 0, 2));
    }
    // This reference has a component of 0.8 along the normal, so the distance keeps its sign.
    surface.offset() = {.distance = 2, .reference = {0, 0.6, -0.8}};
    surface.choose_offset_side();
    EXPECT_EQ(surface.offset().distance, 2);
}

TEST_F(Offset, ASurfaceWithoutANormalIsReportedOnceAndNotMoved) {
    // The points coincide before the jump and again after it, so the curve has no tangent there.
    // Both lists are the same curve, which leaves no direction along v either.
    const Generatrix jump{{{{}, 0}, {{}, 0.5}, {{5, 0, 0}, 0.5}, {{5, 0, 0}, 1}}};
    const Generatrix late_jump{{{{}, 0}, {{}, 0.7F}, {{5, 0, 0}, 0.7F}, {{5, 0, 0}, 1}}};
    for (const Generatrix& curve : {jump, late_jump}) {
        const Outcome outcome = scratch.run_forked([&] {
            platform::TextWriter messages = platform::TextWriter::create("info.dat").value();
            CurrentSurface line(Swap::off, {}, &messages);
            line.load(GeneratrixLists{curve, curve});
            line.offset().distance = 2;
            // Two points are asked for in one run. The exact comparison of info.dat further down
            // then shows that the message was written once.
            const bool stays = line.calofs(0.2, 0.2) == Vec3() && line.calofs(0.1, 0.9) == Vec3();
            // Ends the forked run with the outcome as its exit code, which is how a result found
            // in the child reaches the assertions outside.
            throw platform::Stop{stays ? 0 : 1};
        });
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_THAT(outcome.out, testing::StartsWith(" Software error offset surface facetmk\n"));
        EXPECT_EQ(read_file("info.dat"), "  Software error  offset surface facetmk \n");
    }
}

}  // namespace
}  // namespace fravel::surface
