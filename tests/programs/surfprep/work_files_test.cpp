// What the converters write, record by record, and what the readers make of damaged files.
#include "foundation/records/fichbin.hpp"
#include "platform/io/stop.hpp"
#include "programs/surfprep/converters/generatrices.hpp"
#include "tests/kit/patterns.hpp"
#include "tests/programs/surfprep/prepared.hpp"

namespace fravel::surfprep {
namespace {

using testing::ElementsAreArray;

// In these tests the same four values close the heads in miss.res and stab.res: an offset of zero,
// no reference point, then 10 and 1.
const std::string no_offset = bytes_of(0.0F, surface::no_reference, 10, 1.0F);
// Brackets a contour in fplan.res. A contour without points is written without it.
constexpr Vec3 pen_up{999999, 999999, 999999};

// The records are read back through the library in the order they were written, so the test pins
// both the layout and the end of the file. The patch is given as 2 by 3 and stored as 3 by 2.
TEST(WorkFiles, HoldAPowerPatchTransposedWithItsRanges) {
    const Zone zone;
    zone.prepare(
        "2 2 111 0\n2\n0 0 -1\n2 3 12 0.5\n0 2\n1 3\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n0 0 2\n0 0 3\n");
    auto file = *foundation::fb_open_seq(zone.tmp("surface.res"), foundation::OpenMode::read);
    // Each call moves to one further record before it takes fields from it, so a group of values
    // below stands for one record. The getter decides whether integers, floats or doubles are
    // consumed.
    const auto next = [&file](auto get, int count) {
        EXPECT_EQ(fb_read_next(file), WF_OK);
        std::vector<double> values;
        while (count-- > 0) values.push_back(get(file));
        return values;
    };
    EXPECT_THAT(next(foundation::fb_get_i, 4), ElementsAre(3, 2, 12, 10));
    EXPECT_THAT(next(foundation::fb_get_r, 6), ElementsAre(0.5, 2, 0, 0, -1, 1));
    EXPECT_THAT(next(foundation::fb_get_r, 4), ElementsAre(0, 2, 1, 3));
    // Numbered as they stand in the input, the poles come back as 0, 2, 4, 1, 3, 5: the index that
    // ran fastest now runs slowest.
    for (const Vec3d pole : {Vec3d(), {0, 1, 0}, {0, 0, 2}, {1, 0, 0}, {0, 0, 1}, {0, 0, 3}}) {
        EXPECT_THAT(next(foundation::fb_get_d, 3), ElementsAre(pole.x, pole.y, pole.z));
    }
    // A single zero closes the surface, and nothing may follow it.
    EXPECT_THAT(next(foundation::fb_get_i, 1), ElementsAre(0));
    EXPECT_EQ(fb_read_next(file), WF_NOTFOUND);
}

// The whole file is compared, so a record too many fails as surely as a wrong one. The second
// value after a head counts up from 10 for each entity, and the pair of planes under 40 takes one
// number, 11, between them. The 9 given with those inner planes appears nowhere in the output. The
// vector 2e6 0 0 comes out as 1 0 0, while 0 0 -2 keeps its length.
TEST(WorkFiles, HoldPlanarEntitiesInTheirThreeForms) {
    const Zone zone;
    zone.prepare(
        "2 2 10 0.5\n0 0 -2\n"
        "2 2 40 0.5\n2 2 10 9\n0 1 0\n2 2 10 9\n2e6 0 0\n"
        "2 2 41 0.5\n2\n1 2 3\n4 5 6\n0\n"
        "2 2 41 0.5\n0\n");
    const auto head = [](int type) { return bytes_of(2, 2, type, 0.5F); };
    // The same record as a head but with both counts zero. It follows the vector of a plane, and
    // carries the type of the entity around it: 40 for the inner planes, not their own 10.
    const auto no_points = [](int type) { return bytes_of(0, 0, type, 0.5F); };
    const auto point = [](Vec3 value) { return bytes_of(value); };
    // The polygon of two points is counted as five: the two points, the first one again to close
    // it, and a pen_up at either end. The last entity has no polygon, so its count is 0 and no
    // point follows.
    EXPECT_THAT(
        unformatted_records(zone.tmp("fplan.res")),
        ElementsAreArray({bytes_of(644),      head(10),           bytes_of(10, 1.0F),
                          point({0, 0, -2}),  no_points(10),      head(40),
                          bytes_of(11, 1.0F), point({0, 1, 0}),   no_points(40),
                          point({1, 0, 0}),   no_points(40),      point({99999, 99999, 99999}),
                          head(41),           bytes_of(12, 1.0F), bytes_of(5, 0.5F),
                          point(pen_up),      point({1, 2, 3}),   point({4, 5, 6}),
                          point({1, 2, 3}),   point(pen_up),      bytes_of(0, 0.5F),
                          head(41),           bytes_of(13, 1.0F), bytes_of(0, 0.5F)}));
}

// Both surfaces are written in pieces, with a head repeated before each part. The poles and the
// domain are separate parts, which a reader has to tell apart by the value in the head.
TEST(WorkFiles, HoldAPatchworkAndATabulatedCylinderWithTheirPieces) {
    const Zone zone;
    zone.prepare("1 1 20 0.5\n2\n0\n1\n2\n0\n0.5\n2 1 1\n0 0 0\n1 0 0\n");
    // The role is 0 before the breaks and poles, 1 before the ranges 0 to 1 by 0 to 0.5, and 2 in
    // the record that ends the surface.
    const auto head = [](int role) { return bytes_of(1, 1, 20, 0.5F, role) + no_offset; };
    EXPECT_THAT(unformatted_records(zone.tmp("miss.res")),
                ElementsAreArray({head(0), bytes_of(2), bytes_of(0.0F), bytes_of(1.0F), bytes_of(2),
                                  bytes_of(0.0F), bytes_of(0.5F), bytes_of(2, 1, 2, 0.5F),
                                  bytes_of(Vec3d()), bytes_of(Vec3d(1, 0, 0)), head(1),
                                  bytes_of(Vec2(0, 1), Vec2(0, 0.5)), bytes_of(0, 0), head(2)}));

    // The cylinder is stored as type 17, the ruled surface, between its directrix and a copy of it
    // moved by 0 0 2. So the points 1 0 0 and 4 0 0 come back at height 2, with the same
    // parameters 0 and 1.
    zone.prepare(tabulated_text(bezier_curve_text({{1, 0, 0}, {4, 0, 0}}), {0, 0, 2}, 0.5));
    const std::string unit = bytes_of(0.0F, 1.0F);
    EXPECT_THAT(unformatted_records(zone.tmp("stab.res")),
                ElementsAreArray({bytes_of(17, 0.5F, 1) + no_offset, unit, unit, unit,
                                  bytes_of(0, 0), bytes_of(1, 3, 4), bytes_of(Vec3(1, 0, 0), 0.0F),
                                  bytes_of(Vec3(4, 0, 0), 1.0F), bytes_of(Vec3(1, 0, 2), 0.0F),
                                  bytes_of(Vec3(4, 0, 2), 1.0F), bytes_of(17, 0.5F, 0) + no_offset,
                                  unit + unit, bytes_of(0, 0)}));
}

// Five poles of degree 3 need nine knots, and the surface proper lies between the fourth and the
// sixth of them. What the converter does with the knots outside that range depends on an option,
// which is why it is set last.
TEST(WorkFiles, HoldANurbsSurfaceInParametersFromZero) {
    const Zone zone;
    const auto with_u_knots = [](std::vector<double> knots, const std::string& trimming = "") {
        Nurbs nurbs = nurbs_hills(5, 2, 3, 1, {20, 10, 0});
        nurbs.knots_u = std::move(knots);
        return nurbs_text(nurbs) + trimming;
    };
    // Asks the reader and not the file, so the knots are those that a program would work with. If
    // there are several pieces, the last one decides.
    const auto u_knots = [] {
        std::vector<float> knots;
        for_each_piece([&](const SurfacePiece&, CurrentSurface& surface) {
            knots = surface.shape_if<surface::NurbsDescription>()->u.knots;
        });
        return knots;
    };
    // The usable range is 5 to 7. The knots before it are drawn up to 5 and those after it down to
    // 7, then 5 is subtracted: 1 3 4 5 6 7 8 9 10 becomes 0 0 0 0 1 2 2 2 2.
    const std::string open_ended = with_u_knots({1, 3, 4, 5, 6, 7, 8, 9, 10});
    zone.prepare(open_ended);
    EXPECT_THAT(u_knots(), ElementsAre(0, 0, 0, 0, 1, 2, 2, 2, 2));
    EXPECT_THAT(lines_of(read_file(zone.tmp("nurbs.dat"))),
                testing::Contains(kit::MatchesRegex(
                    " 0 0.* 2.* 0.* 1.* 0 0 0 0.* 0.* 99999.* 99999.* 99999.* 10 1.*")));

    // A range of only 0.0005 is stretched about ten thousand times, to 5.
    zone.prepare(with_u_knots({2, 2, 2, 2, 2.0002, 2.0005, 2.0005, 2.0005, 2.0005}));
    EXPECT_NEAR(u_knots().back(), 5, 0.01);

    // Unscaled, most of this contour would pass for separators.
    zone.prepare(with_u_knots({0, 0, 0, 0, 2e5, 4e5, 4e5, 4e5, 4e5},
                              uv_polyline_text(uv_rectangle({1e5, 0.25}, {3e5, 0.75}))));
    // The contour covers 2e5 by 0.5, which is 1e5, and the knots end at 4e5. Whatever factor u was
    // scaled by cancels in the quotient, leaving 0.25, provided that the contour and the knots
    // were scaled alike.
    double area = 0;
    for (const SurfacePiece& piece : pieces()) area += enclosed_area(limits_of(piece));
    EXPECT_NEAR(area / u_knots().back(), 0.25, 1e-4);

    // With this option the knots are only shifted by 5 and the outer ones survive, hence the
    // negative values.
    zone.set_option("nurbsopt.dat");
    zone.prepare(open_ended);
    EXPECT_THAT(u_knots(), ElementsAre(-4, -2, -1, 0, 1, 2, 3, 4, 5));
}

// Each case evaluates one point whose position differs between the possible readings of the modes,
// and checks where the box of the last piece ends.
TEST(RuledSurfaces, TakeTheirParametersFromTheirModes) {
    // A guide of length 6 followed by one of length 2 at a right angle. The unequal lengths show
    // whether a parameter follows the pieces or the length: at 0.5 the first gives the corner x =
    // 6, the second x = 4.
    const std::string bent =
        bezier_curve_text({{0, 0, 0}, {6, 0, 0}}) + bezier_curve_text({{6, 0, 0}, {6, 2, 0}});
    const std::string counted = header_text(2, 1, 21) + bent;
    const std::string marked = header_text(1, 1, 22) + bent + header_text(1, 1, 22);
    const std::string upper = bezier_curve_text({{0, 0, 4}, {8, 0, 4}});
    // A polynomial whose x equals its parameter, from 2 to 5, so x shows directly which parameter
    // was used.
    const std::string ranged = "2 1 5 0\n2 5\n0 0 0\n1 0 0\n";
    // With the upper curve at x = 4 for u = 0.5, halfway up gives x = 5 when the guide is shared
    // by pieces, and 4 when it goes by length. A second mode of 1 runs the upper curve backwards:
    // u = 0.25 falls on x = 6 there instead of 2.
    const auto ruled = [&](const std::string& modes, const std::string& guide) {
        return "2 2 17 0\n" + modes + "0 1\n0 1\n0 1\n" + guide + upper;
    };
    const struct {
        std::string option;
        std::string text;
        Vec2d at;
        Vec3d point;
        Vec2 last_corner;
    } cases[] = {
        {"", ruled("1\n0\n", counted), {0.5, 0.5}, {5, 0, 2}, {1, 1}},
        {"", ruled("0\n0\n", marked), {0.5, 0.5}, {4, 0, 2}, {1, 1}},
        {"", ruled("0\n1\n", marked), {0.25, 1}, {6, 0, 4}, {1, 1}},
        // The trimming curve's first coordinate is a length.
        {"",
         ruled("2\n0\n", marked) + uv_polyline_text(uv_rectangle({1, 0}, {4, 0.5})),
         {0.5, 0},
         {4, 0, 0},
         {0.75, 0.5}},
        {"", "2 2 18 0\n0 1\n0 1\n2 0 3\n" + ranged, {1, 1}, {5, 0, 3}, {1, 1}},
        {"", "3 3 18 0\n0 1\n0 1\n0 0 3\n" + ranged, {4, 1}, {4, 0, 3}, {5, 1}},
        {"", "2 3 18 0\n1 4\n0 1\n0 0 3\n" + ranged, {2, 1}, {3, 0, 3}, {4, 1}},
        {"optudeb", "2 3 18 0\n1 4\n0 1\n0 0 3\n" + ranged, {3, 1}, {3, 0, 3}, {5, 1}},
        {"optregv", "2 3 18 0\n0 1\n0 6\n0 0 3\n" + ranged, {0, 2}, {2, 0, 1}, {1, 6}},
        {"optreguv", "2 3 18 0\n0 1\n0 1\n0 0 3\n" + ranged, {4, 2}, {4, 0, 2}, {5, 3}},
    };
    const Zone zone;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.option + "\n" + test.text);
        if (!test.option.empty()) zone.set_option(test.option);
        zone.prepare(test.text);
        // The surface handed over with each piece must give the point, also when the point lies
        // outside the box of that piece.
        for_each_piece([&](const SurfacePiece&, CurrentSurface& surface) {
            EXPECT_LT(distance(surface.calpo(test.at.x, test.at.y), test.point), 1e-5);
        });
        // In the trimmed case this ends at 0.75, where the corner of the guide lies, 6 of 8,
        // although the contour itself stops at 4.
        const ParameterBox last = pieces().at(pieces().size() - 1).box;
        EXPECT_EQ(Vec2(last.u.end, last.v.end), test.last_corner);
    }
}

TEST(RuledSurfaces, BreakAtCornersChangesOfPaceAndIntervals) {
    // Points on the x axis with parameters 0, 1, 2 and so on, so the step alone sets the pace.
    const auto straight = [](int count, double step) {
        std::vector<surface::GeneratrixPoint> points;
        for (int i = 0; i < count; ++i) points.push_back({{i * step, 0, 0}, static_cast<float>(i)});
        return points;
    };
    // Neither length nor count decides alone: steps of 20 break at every third point, steps of 1
    // at every twenty-first, and 49 steps of 0.1 nowhere. The last interval takes what remains.
    EXPECT_THAT(brkgen(straight(9, 20)), ElementsAre(0, 3, 6, 8));
    EXPECT_THAT(brkgen(straight(50, 1)), ElementsAre(0, 21, 42, 49));
    EXPECT_THAT(brkgen(straight(50, 0.1)), ElementsAre(0, 49));

    // A repeated point must not count as a corner. It leaves a step of length 0 and then one of 2,
    // and neither causes a break. The right angle at point 4 does, and so does a step of 3 after
    // steps of 1.
    auto points = straight(6, 1);
    points[2].point = points[1].point;
    points[5].point = {4, 1, 0};
    EXPECT_THAT(brkgen(points), ElementsAre(0, 4, 5));
    points[5].point = {7, 0, 0};
    EXPECT_THAT(brkgen(points), ElementsAre(0, 4, 5));

    // The first list sets the range, so 5 and 6 fall away, and 2 and 4, which are in both, appear
    // once. The value 1, with which the second list begins, is not taken over.
    EXPECT_THAT(fusbk(std::vector<float>{0, 2, 4}, std::vector<float>{1, 1.5, 2, 3, 4, 5, 6}),
                ElementsAre(0, 1.5, 2, 3, 4));
}

// Counting forces the work files to be read to their end, so this serves both as a measure and as
// the call that has to throw on damage.
std::size_t count_what_is_handed_over() {
    return pieces().size() + plane_contours().size();
}

TEST(Readers, RefuseAFileThatEndsInsideASurface) {
    const Zone zone;
    const struct {
        std::string known;
        std::string file;
    } cases[] = {{"BezierPatch", "surface.res"}, {"Nurbs", "nurbs.dat"},
                 {"Nurbs", "nurbs.res"},         {"Revolution", "revreg.rst"},
                 {"Ruled", "revreg.res"},        {"PowerPatchwork", "miss.res"},
                 {"Tabulated", "stab.res"},      {"FaceGroup", "fplan.res"}};
    for (const auto& [known, file] : cases) {
        SCOPED_TRACE(file);
        zone.prepare(known_surface(known).text(Trimming::with_hole));
        const std::string whole = read_file(zone.tmp(file));
        // Without this check a file that was never read could not be told from one that is read
        // correctly.
        EXPECT_GT(count_what_is_handed_over(), 0);

        // Each is cut before its last record or line, and inside it.
        const std::size_t last = file == "miss.res" ? 52 : file == "fplan.res" ? 20 : 16;
        // The first cut leaves no trace of the last record, so only its absence can give it away.
        // The second leaves five bytes of it: 11 are lost where the record takes 16.
        for (const std::size_t lost : {last, last - 5}) {
            write_file(zone.tmp(file), whole.substr(0, whole.size() - lost));
            EXPECT_THROW(count_what_is_handed_over(), platform::IoError) << lost;
        }
        // An empty file stands for no surface and is no error. For nurbs.res and revreg.rst no
        // result is laid down here.
        write_file(zone.tmp(file), "");
        if (file != "nurbs.res" && file != "revreg.rst") {
            EXPECT_EQ(count_what_is_handed_over(), 0);
        }
    }
}

// Overwrites one word at a time, all through each file. A word may pass unnoticed, but an
// exception other than IoError escapes the loop and fails the test.
TEST(Readers, NeverTrustADamagedWord) {
    const Zone zone;
    const std::string guide = bezier_curve_text({{1, 0, 0}, {4, 0, 0}});
    const std::string corner = uv_polyline_text({{0, 0}, {0.5, 0}, {0, 0.5}, {0, 0}});
    const PoleGrid flat{2, 2, {{0, 0, 0}, {9, 0, 0}, {0, 5, 0}, {9, 5, 0}}};
    // One surface of each sort, so that none of the four files below is empty.
    zone.prepare(patch_text(2, flat) + corner + grid_text(20, 2, flat, {0, 2}, {0, 2}) + corner +
                 tabulated_text(guide, {0, 0, 2}) + corner +
                 polygons_text({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}));
    for (const char* file : {"surface.res", "miss.res", "stab.res", "fplan.res"}) {
        const std::string whole = read_file(zone.tmp(file));
        int refused = 0;
        for (std::size_t at = 0; at + 4 <= whole.size(); at += 4) {
            // The largest count there is, and no number when it is read as a real.
            write_file(zone.tmp(file), std::string(whole).replace(at, 4, bytes_of(0x7FFFFFFF)));
            try {
                count_what_is_handed_over();
            } catch (const platform::IoError&) {
                ++refused;
            }
        }
        // The file has a quarter as many words as bytes, so this asks that more than half of them
        // be refused.
        EXPECT_GT(refused, whole.size() / 8) << file;
        // The next file is judged with this one intact. Otherwise its last damaged word could
        // cause the refusals.
        write_file(zone.tmp(file), whole);
    }
}

}  // namespace
}  // namespace fravel::surfprep
