#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/space/segment.hpp"
#include "surface/curves/frvini31.hpp"
#include "surface/curves/trtcrv.hpp"
#include "tests/surface/fixtures.hpp"

namespace fravel::surface {
namespace {

using testing::ElementsAre;

constexpr Vec3 gap{curve_separator, curve_separator, curve_separator};

/// Points are evenly spaced in the parameter, and a rational quarter circle runs up to 5.5 % faster
/// than on average: the sagitta goes with the square of that.
constexpr double on_rational_arcs = 0.005 * 1.055 * 1.055;

class Pass : public InScratch {
protected:
    /// The points of all the curves of a text.
    ContourPoints points_of(const std::string& text, CurrentSurface* on = nullptr) {
        platform::TextReader file = reader_of(text);
        ContourPoints contour;
        while (const auto header = li15(file)) pass.calcon(file, *header, on, contour);
        return contour;
    }

    /// The first point of a trimming curve that starts at (a, b).
    Vec3d start_of(Vec2d drawn) {
        return points_of(uv_polyline_text({drawn, drawn + Vec2d(0.1, 0)}), &carrier).front();
    }

    CurvePass pass;
    CurrentSurface carrier;
};

/// Checks points on a circle, ended by a separator, for their place and the sagitta between them.
void expect_circle(ContourPoints points, Vec3d centre, double radius, double tolerance) {
    ASSERT_EQ(points.back(), gap);
    points.pop_back();
    const double noise = 2e-7 * (radius + length(centre));
    for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_NEAR(distance(points[i], centre), radius, noise);
        if (i == 0 || points.size() == 500) continue;
        ASSERT_GT(distance(points[i - 1], points[i]), 0);
        ASSERT_LE(radius - distance(lerp(points[i - 1], points[i], 0.5), centre),
                  tolerance + noise);
    }
}

TEST_F(Pass, ArcsKeepTheChordTolerance) {
    const Vec3d centre{30, -20, 5};
    for (const double tolerance : {0.001, 0.005, 0.01}) {
        pass.settings().chord_tolerance = tolerance;
        for (const double radius : {1.0, 3.0, 10.0, 49.0, 51.0, 200.0, 1000.0}) {
            for (double sweep = 2 * pi; sweep * radius > 0.05; sweep /= 1.3) {
                SCOPED_TRACE(testing::Message() << tolerance << " " << radius << " " << sweep);
                const Arc arc{centre, radius, 0.25, 0.25 + sweep, {0.6, 0, 0.8}, {0, 1, 0}};
                const ContourPoints points = points_of(arc_text(arc));
                expect_circle(points, centre, radius, tolerance);
                EXPECT_TRUE(near(points.front(), arc.at(arc.from), 1e-6 * (radius + 40)));
                EXPECT_TRUE(near(points.end()[-2], arc.at(arc.to), 1e-6 * (radius + 40)));
                EXPECT_LE(points.size(), 6 + 3 * sweep * std::sqrt(radius / (8 * tolerance)));
            }
        }
    }
}

TEST_F(Pass, ANurbsCircleIsOnePolylineCutToItsRange) {
    for (const double radius : {1.0, 30.0, 400.0}) {
        expect_circle(points_of(nurbs_text(nurbs_circle({3, 4, 5}, radius))), {3, 4, 5}, radius,
                      on_rational_arcs);
    }
    const Nurbs circle = nurbs_circle({}, 10);
    std::string text = nurbs_text(circle);
    text.replace(text.find("\n 0 1\n"), 6, "\n 0.3 0.6\n");
    const ContourPoints points = points_of(text);
    expect_circle(points, {}, 10, on_rational_arcs);
    EXPECT_TRUE(near(points.front(), textbook_point(circle, 0.3)));
    EXPECT_TRUE(near(points.end()[-2], textbook_point(circle, 0.6)));
}

TEST_F(Pass, PolynomialCurvesAreScaledAndEvenlySpaced) {
    const PoleGrid cubic{4, 1, {{5, 0, 0}, {9, 1, 4}, {3, -1, 8}, {6, 0, 12}}};
    const PoleGrid power = in_power_basis(cubic);
    pass.fixech(2);
    for (const auto& [text, range] :
         {std::pair(patch_text(6, cubic), Range{}),
          {patch_text(1, cubic), {}},
          {patch_text(4, power), {}},
          {"4 1 5 0\n1 0.25\n" + points_text(power.poles), {1, 0.25}}}) {
        const ContourPoints points = points_of(text);
        const double intervals = static_cast<double>(points.size() - 2);
        ASSERT_GT(intervals, 10);
        for (int i = 0; i <= intervals; ++i) {
            EXPECT_TRUE(near(points[i], 2 * bezier_point(cubic, range.at(i / intervals))));
        }
    }
}

TEST_F(Pass, ShortPiecesGiveNoPointsUnlessTheyOpenAChain) {
    const Vec3 a(0, 0, 0);
    const Vec3 b(0.002, 0, 0);
    const Vec3 c(0, 9, 0);
    const Vec3 d(0.002, 9, 0);
    const Vec3 e(0, 9, 40);
    EXPECT_THAT(points_of(bezier_curve_text({a, b})), ElementsAre());
    EXPECT_THAT(points_of(polyline_text({a, b})), ElementsAre(a, b, gap));
    EXPECT_THAT(points_of(polyline_text({a})), ElementsAre(gap));
    EXPECT_THAT(points_of(polyline_text({a, c, d})), ElementsAre(a, c, gap));
    EXPECT_THAT(points_of(polyline_text({a, c, d, b})), ElementsAre(a, c, d, b, gap));
    EXPECT_EQ(points_of(polyline_text({a, c, e})).size(), 2U + 3 + 1);
}

TEST_F(Pass, ACurveOfNothingButShortPiecesIsNotLost) {
    std::vector<Vec3d> corners;
    for (int i = 0; i <= 100; ++i) corners.emplace_back(0.002 * i, 0, 0);
    const ContourPoints points = points_of(nurbs_text(nurbs_polyline(corners)));
    EXPECT_NEAR(points.at(points.size() - 2).x, 0.2, 0.025);
}

TEST_F(Pass, ATrimmingCurveIsMeasuredInSpaceAndStaysInItsParameters) {
    load_nurbs(carrier, nurbs_cylinder({}, 20, 10));
    ContourPoints points = points_of(uv_polyline_text({{0.1, 0.5}, {0.8, 0.5}}), &carrier);
    EXPECT_EQ(points.front(), Vec3(0.1, 0.5, 0));
    for (Vec3& point : points) point = is_separator(point) ? gap : carrier.calpo(point.x, point.y);
    expect_circle(points, {0, 0, 5}, 20, on_rational_arcs);
}

TEST_F(Pass, TrimmingCurvesThatMeetAreJoined) {
    carrier.load(ParametricPlane{{}, {1, 0, 0}, {0, 1, 0}});
    const std::string curves = uv_polyline_text({{0, 0}, {1, 0}}) +
                               bezier_curve_text({{1, 0.000005, 0}, {1, 1, 0}}) +
                               uv_polyline_text({{1, 1.00002}, {0, 1}});
    EXPECT_THAT(points_of(curves, &carrier),
                ElementsAre(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0), gap, Vec3(1, 1.00002, 0),
                            Vec3(0, 1, 0), gap));
}

/// What the counts make of a straight trimming line of `intervals` samples, `length` long in space,
/// on a carrier whose v counts `aspect` times as much as its u.
struct LineCount {
    int points;    ///< That the line gets.
    double ratio;  ///< Of its length in space to its length in (u, v), as the count measures it.
};

/// Worked out by hand. In space a straight line needs a point every 20 and one more. In (u, v) the
/// v of every sample but the last is multiplied by the aspect: the samples run straight, and turn
/// aside only at the last but one. Three samples in a line count as straight unless they stand so
/// close that the middle one passes for the sagitta, and the radius of the turn is that of the
/// circle through its three samples, from its sagitta over their chord (1000 when the line folds
/// back; the lines here turn over chords longer than 0.01). The whole is stretched to the length in
/// space first.
LineCount count_of_line(Vec2d from, Vec2d to, int intervals, double aspect, double length) {
    constexpr double tolerance = 0.005;
    const auto sample = [&](int k) {
        const Vec2d at = lerp(from, to, static_cast<double>(k) / intervals);
        return k < intervals ? Vec2d(at.x, aspect * at.y) : at;
    };
    const Vec2d a = sample(intervals - 2);
    const Vec2d b = sample(intervals - 1);
    const Vec2d c = sample(intervals);
    const double ratio = length / ((intervals - 1) * distance(a, b) + distance(b, c));

    constexpr double straight = 1e6;
    const double spacing = ratio * distance(a, b);
    double radius = spacing >= 0.002 && spacing <= 0.005 ? spacing : straight;
    const double chord = ratio * distance(a, c);
    const bool folds = dot(b - a, c - a) < 0;
    const double sagitta = folds ? 1000 : ratio * std::abs(cross(b - a, c - a)) / distance(a, c);
    if (chord > 0.01 && sagitta >= 0.0001) {
        radius = std::min(radius, (sagitta * sagitta + chord * chord / 4) / (2 * sagitta));
    }
    double step = 20000;
    if (radius < straight) {
        const double r = std::clamp(radius, 0.3, 9000.0);
        step = std::max(2 * std::sqrt(r * r - (r - tolerance) * (r - tolerance)), 0.2);
    }
    const int in_space = static_cast<int>(length / 20) + 2;
    const int in_plane = static_cast<int>(length / step) + 1;
    return {std::min(std::max(in_space, in_plane), 500), ratio};
}

TEST_F(Pass, ATrimmingLineCountsItsPointsOnTheCarriersRanges) {
    // 400 by 100 in parameters, 50 by 12.5 in space.
    Nurbs plane = nurbs_plane({}, {50, 0, 0}, {0, 12.5, 0});
    plane.knots_u = {0, 0, 400, 400};
    plane.knots_v = {0, 0, 100, 100};
    struct Line {
        Vec2d from, to;
        bool is_polyline;
        double aspect;
        int points;
    };
    for (const auto& [from, to, is_polyline, aspect, points] : {
             Line{{0, 50}, {400, 50}, false, 4, 74},
             {{0, 100}, {400, 100}, true, 4, 58},
             {{200, 0}, {200, 100}, false, 4, 3},
             {{0, 0}, {400, 100}, false, 4, 12},
             {{0, 0}, {400, 0}, false, 4, 4},
             {{0, 50}, {400, 50}, false, 1, 4},
             {{200, 0}, {200, 100}, false, 1, 2},
         }) {
        SCOPED_TRACE(testing::Message() << from.x << " " << from.y << " " << aspect);
        load_nurbs(carrier, plane, {.v_aspect = static_cast<float>(aspect)});
        const double length = distance(Vec2d(from.x / 8, from.y / 8), Vec2d(to.x / 8, to.y / 8));
        EXPECT_EQ(count_of_line(from, to, is_polyline ? 4 : 10, aspect, length).points, points);

        const ContourPoints line = points_of(
            is_polyline ? uv_polyline_text({from, to}) : bezier_curve_text({{from, 0}, {to, 0}}),
            &carrier);
        ASSERT_EQ(line.size(), points + 1U);
        for (int i = 0; i < points; ++i) {
            EXPECT_TRUE(near(line[i], {lerp(from, to, i / (points - 1.0)), 0}, 1e-4));
        }
    }
}

TEST_F(Pass, ASmallHoleInALongPlateKeepsAllItsSides) {
    Nurbs plate = nurbs_plane({}, {10, 0, 0}, {0, 100, 0});
    plate.knots_u = {0, 0, 1000, 1000};
    load_nurbs(carrier, plate, {.v_aspect = 1000});
    const std::vector<Vec2d> hole = uv_rectangle({400, 0.5}, {500, 0.513});
    const ContourPoints points = points_of(uv_polyline_text(hole), &carrier);

    // Each side is 1 or 1.3 long in space, and far longer once v counts 1000 times: a ratio of the
    // two would take all sides but the first for pieces too short to give points. A side of 1 in v
    // would be five least steps long exactly, and leave its count to the rounding.
    const std::vector<int> counts{4, 2, 4, 2};
    std::size_t corner = 0;
    for (std::size_t side = 0; side < 4; ++side) {
        const double length = distance(Vec2d(hole[side].x / 100, hole[side].y * 100),
                                       Vec2d(hole[side + 1].x / 100, hole[side + 1].y * 100));
        const LineCount count = count_of_line(hole[side], hole[side + 1], 4, 1000, length);
        EXPECT_EQ(count.points, counts[side]);
        EXPECT_LT(count.ratio, 0.003);
        ASSERT_LT(corner, points.size());
        EXPECT_TRUE(near(points[corner], {hole[side], 0}, 1e-6));
        corner += count.points - 1;
    }
    ASSERT_EQ(points.size(), corner + 2);
    EXPECT_TRUE(near(points[corner], {hole[0], 0}, 1e-6));
}

TEST_F(Pass, TheCarrierMapsTheTrimmingParameters) {
    load_nurbs(carrier, nurbs_plane({}, {9, 0, 0}, {0, 9, 0}), {{-2, -5}, {1, 0.5}});
    EXPECT_TRUE(near(start_of({2.25, 6}), {0.25, 0.5, 0}));
    pass.settings().trim_swap = true;
    EXPECT_TRUE(near(start_of({6, 2.25}), {0.25, 0.5, 0}));
    pass.settings().trim_swap = false;

    const Generatrix line{{{{}, 0}, {{9, 0, 0}, 1}}};
    carrier.load(
        GeneratrixLists{.first = line, .second = line, .trim_lengths = GeneratrixLengths{10, 30}});
    EXPECT_TRUE(near(start_of({3, 0.25}), {0.2, 0.25, 0}));

    carrier.load(
        read_store_surface(revolution_text({}, {0, 1, 0}, 0, 1, arc_text({{9, 0, 0}, 2, 1, 3}))));
    for (const auto& [mapping, angle] : {std::pair(ArcMapping::fraction, 1.5),
                                         {ArcMapping::angle, 0.25},
                                         {ArcMapping::angle_from_start, 1.25},
                                         {ArcMapping{7}, 0.25}}) {
        pass.settings().arc_mapping = mapping;
        EXPECT_TRUE(near(start_of({0.25, 0.5}), {angle, 0.5, 0}));
    }
}

TEST_F(Pass, NurbsTrimmingCurvesAreExchangedExceptOnAPowerPatch) {
    const std::string curve = nurbs_text(nurbs_polyline({{0.25, 0.5, 0}, {1, 1, 0}}));
    const PoleGrid flat = bezier_hills(2, 2, {9, 9, 0});
    carrier.load(Patch{EntityType::BezierPatch, 2, 2, flat.poles});
    EXPECT_EQ(points_of(curve, &carrier).front(), Vec3(0.5, 0.25, 0));
    carrier.load(Patch{EntityType::PowerPatch, 2, 2, in_power_basis(flat).poles});
    EXPECT_EQ(points_of(curve, &carrier).front(), Vec3(0.25, 0.5, 0));
    pass.settings().power_carrier_reads_uv = false;
    EXPECT_EQ(points_of(curve, &carrier).front(), Vec3(0.5, 0.25, 0));
}

TEST_F(Pass, AGeneratrixGetsParametersAndNoSeparators) {
    const auto parameters_of = [&](const std::string& text, ListParameters parameters) {
        platform::TextReader file = reader_of(text);
        std::vector<GeneratrixPoint> points(1);
        pass.extend_generatrix(file, li15(file).value(), parameters, points);
        std::vector<float> values;
        for (const GeneratrixPoint& point : points) values.push_back(point.t);
        return values;
    };
    const std::string bent =
        "3 1 9 0\n0 0 0 1\n4 0 0 1\n4 4 0 1\n1\n0\n3 5\n\n5\n2\n2\n4\n6\n6\n0\n";
    EXPECT_THAT(parameters_of(bent, {10}), ElementsAre(0, 10, 11, 12));
    EXPECT_THAT(parameters_of(bent, {10, 0}), ElementsAre(0, 13, 14, 15));
    EXPECT_THAT(parameters_of(bezier_curve_text({{}, {0.001, 0, 0}}), {}), ElementsAre(0, 0, 1));
    pass.settings().whole_end_spans = true;
    EXPECT_THAT(parameters_of(bent, {10}), ElementsAre(0, 10, 12, 14));
}

TEST_F(Pass, TracesItsFirstSamples) {
    platform::TextWriter trace = platform::TextWriter::create("trace").value();
    pass.settings().trace = &trace;
    points_of(polyline_text({{}, {4, 0, 2}}));
    trace.close();
    const std::vector<std::string> lines = lines_of(read_file("trace"));
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[1], "      1.00      0.00      0.50 -1003");
    EXPECT_EQ(lines[5], "  99999.00  99999.00  99999.00  9999");
}

TEST_F(Pass, RefusesCurvesThatItCannotSample) {
    EXPECT_THAT(stop_message([&] {
                    points_of(segment_text({}, {1, 0, 0}));
                }),
                HasSubstr("type de courbe 27 inconnu"));
    EXPECT_THAT(stop_message([&] { points_of("2 1 4 0\n0 0 0\n1e300 0 0\n"); }),
                HasSubstr("line 3: expected a curve whose coordinates stay under a million"));
    EXPECT_THAT(stop_message([&] { points_of("-2 1 22 0\n"); }), HasSubstr("a point count"));
}

class CurveFile : public InScratch {
protected:
    CurveFilePoints read(const std::string& text, std::size_t capacity = 1000) {
        write_file(scratch.tmp("courbe.frv"), text);
        return crbpts(0.5, "  $TMP/courbe.frv", capacity, 0.01);
    }

    /// Unit steps up and to the right, each a curve of its own.
    static std::string stairs(int count, double jump) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += patch_text(2, {2, 1, {Vec3d(i, i % 2, jump), Vec3d(i + 1, (i + 1) % 2, 0)}});
        }
        return text;
    }
};

TEST_F(CurveFile, OnlyUnitRecordsChangeTheSize) {
    const std::string line = polyline_text({{1, 0, 0}, {1, 0.5, 0}});
    const CurveFilePoints read_back =
        read(line + unit_text(3) + unit_text(8) + line + unit_text(2));
    EXPECT_EQ(read_back.status, CurveFileStatus::ok);
    EXPECT_THAT(read_back.points, ElementsAre(Vec3(1, 0, 0), Vec3(1, 0.5, 0), gap, Vec3(8, 0, 0),
                                              Vec3(8, 4, 0), gap));
    EXPECT_EQ(crbpt1(1, "$TMP/missing.frv", 100).status, CurveFileStatus::not_opened);
}

TEST_F(CurveFile, AUnitRecordThatNoPartCanHaveIsRefused) {
    // With the zone's factor of 0.5 the sizes that a part can have run from 0.001 to 1000.
    const std::string line = polyline_text({{1, 0, 0}, {1, 0.5, 0}});
    for (const double unit : {0.0, -2.0, 1e-30, 0.0019, 2001.0}) {
        EXPECT_THAT(stop_message([&] { (void)read(unit_text(unit) + line); }),
                    HasSubstr("expected a scale factor from 0.001 to 1000"))
            << unit;
    }
    for (const double unit : {0.002, 2000.0}) {
        EXPECT_EQ(stop_message([&] { (void)read(unit_text(unit) + line); }), "") << unit;
    }
}

TEST_F(CurveFile, CurvesThatMeetAreCompactedToFit) {
    const CurveFilePoints joined = read(stairs(30, 0.0009), 55);
    EXPECT_EQ(joined.status, CurveFileStatus::ok);
    ASSERT_EQ(joined.points.size(), 32U);
    for (int i = 0; i <= 30; ++i) EXPECT_EQ(joined.points[i].xy(), Vec2(i, i % 2));

    EXPECT_EQ(read(stairs(30, 0.0011)).points.size(), 90U);
    const CurveFilePoints too_many = read(stairs(30, 0.0011), 55);
    EXPECT_EQ(too_many.status, CurveFileStatus::too_many_points);
    EXPECT_EQ(too_many.points.size(), 46U);
}

TEST_F(CurveFile, TheOptionFileKeepsTheEndKnots) {
    Nurbs curve = nurbs_polyline({{0, 0, 0}, {6, 0, 0}, {6, 6, 0}});
    curve.degree_u = 2;
    curve.knots_u = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(read(nurbs_text(curve)).points.front(), Vec3(0, 0, 0));
    write_file(scratch.home("config/nurbsopt.dat"), "");
    EXPECT_EQ(read(nurbs_text(curve)).points.front(), Vec3(3, 0, 0));
}

}  // namespace
}  // namespace fravel::surface
