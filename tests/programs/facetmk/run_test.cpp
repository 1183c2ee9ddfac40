// The real program: its modes, its files and its failures.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/records/fichbin.hpp"
#include "platform/io/stop.hpp"
#include "programs/facetmk/srfsuiv.hpp"
#include "surface/handover/patch_file.hpp"
#include "surface/handover/patchwork_file.hpp"
#include "surface/handover/plane_file.hpp"
#include "surface/handover/ruled_file.hpp"
#include "tests/kit/known_surfaces.hpp"
#include "tests/kit/patterns.hpp"
#include "tests/kit/surface_text.hpp"
#include "tests/programs/facetmk/pair.hpp"

namespace fravel::facetmk {
namespace {

using kit::ContainsRegex;
using kit::exists;
using kit::ModelPiece;
using kit::read_file;
using kit::Trimming;
using kit::write_file;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

/// One surface for each work file, numbered against the order in which they are meshed.
std::string mixed_part() {
    std::string text;
    // A name's place in this list becomes its surface number: Tabulated is 10 and Face is 15. A
    // run that takes the plane faces first and the tabulated surfaces last therefore shows as 5,
    // 4, 3, 2, 1, 0 in numbers_of, and a plain numeric order would not pass.
    for (const char* name :
         {"Tabulated", "BezierPatchwork", "Revolution", "Nurbs", "BezierPatch", "Face"}) {
        text += kit::known_surface(name).text(Trimming::with_hole);
    }
    return text;
}

// A horizontal rectangle with one corner at the origin. The poles run along x first, so a size of
// (100, 60) at height 5 gives (0, 0, 5), (100, 0, 5), (0, 60, 5) and (100, 60, 5).
std::string flat_patch(Vec2d size, double height = 0) {
    return kit::patch_text(
        2, {2, 2, {{0, 0, height}, {size.x, 0, height}, {0, size.y, height}, {size, height}}});
}

// Numbers count from first_number, so surface 10 is 0 and a surface numbered 3 by hand is -7. Just
// neighbouring repeats are dropped: the pieces of one surface merge into one entry, but a surface
// taken up again after another would show twice.
std::vector<int> numbers_of(const std::vector<ModelPiece>& model) {
    std::vector<int> numbers;
    for (const ModelPiece& piece : model) numbers.push_back(piece.number - first_number);
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

TEST(Run, TakesTheWorkFilesInOrderAndEndsWithItsMarker) {
    const Pair pair(mixed_part());
    // The whole journal is compared below, so text left from this old one would fail the test: a
    // run replaces the journal and does not append to it.
    write_file(pair.zone("journal.dat"), "an old journal\n");
    const std::string console = pair.mesh();

    EXPECT_THAT(numbers_of(pair.surfaces()), ElementsAre(5, 4, 3, 2, 1, 0));
    EXPECT_THAT(numbers_of(pair.facets()), ElementsAre(5, 4, 3, 2, 1, 0));
    // A run that finishes uses up the patch file. A run that stops must leave it, which
    // AFullDiskLeavesNoMarkerAndKeepsThePatches checks.
    EXPECT_FALSE(exists(pair.tmp("surface.res")));
    EXPECT_THAT(console, HasSubstr("Surface generation"));
    EXPECT_THAT(console, HasSubstr(std::string(30, '*')));
    EXPECT_EQ(read_file(pair.zone("journal.dat")),
              " ====================================================\n"
              " |                                                  |\n"
              " |                                                  |\n"
              " |                  Work zone journal               |\n"
              " |                     ------                       |\n"
              " |                     Display code :         0     |\n"
              " |                                                  |\n"
              " ====================================================\n");
}

TEST(Run, WritesAFlatPatchAsAGridAsCellsOrNotAtAll) {
    // The first patch is just 0.04 wide and is the one not written at all. The second, surface 11
    // at height 5, accounts for every record and border counted below.
    const std::string part = flat_patch({100, 0.04}) + flat_patch({100, 60}, 5);
    {
        const Pair pair(part);
        pair.mesh();
        const std::vector<std::string> records = kit::unformatted_records(pair.tmp("frvsurf.new"));
        // Three header records and then a grid of 3 by 3 points. Records 3 and 4 are the points at
        // y = 0 and y = 30 for x = 0, so the grid runs along y before x.
        ASSERT_EQ(records.size(), 3 + 9);
        EXPECT_EQ(records[0] + records[1] + records[2], kit::bytes_of(first_number + 1, 1, 3, 3));
        EXPECT_EQ(kit::value_at<Vec3>(records[4], 0), Vec3(0, 30, 5));
        EXPECT_EQ(pair.facets().at(0).grid.size(), 9);
        EXPECT_EQ(pair.borders().size(), 4);
    }
    const Pair pair(part);
    // With this file present the same patch comes out as one cell: three headers, five points for
    // the closed rectangle and an end record of 0. The second point is now the corner at y = 60
    // and no longer the middle of the side.
    write_file("forcefacet.tmp", "");
    pair.mesh();
    const std::vector<std::string> records = kit::unformatted_records(pair.tmp("frvsurf.new"));
    ASSERT_EQ(records.size(), 3 + 5 + 1);
    EXPECT_EQ(records[1] + records[2] + records[8], kit::bytes_of(2, 5, 0));
    EXPECT_EQ(kit::value_at<Vec3>(records[4], 0), Vec3(0, 60, 5));
}

TEST(Run, DrawsABorderOnceForEachSurface) {
    const kit::PoleGrid flat{2, 2, {{0, 0, 0}, {40, 0, 0}, {0, 30, 0}, {40, 30, 0}}};
    // Two patches side by side have 4 + 4 sides, and the one they share counts once, which makes
    // 7. The two surfaces coincide exactly, yet each keeps its own 7: sharing is looked for within
    // a surface and not between surfaces.
    const std::string two_patches = kit::grid_text(8, 2, flat, {0, 1, 2}, {0, 1});
    const Pair pair(two_patches + two_patches);
    pair.mesh();
    EXPECT_EQ(pair.borders().size(), 7 + 7);
}

TEST(Run, GivesPlaneFacesUpwardUnitNormalsAndPolygonsOnlyFacets) {
    const std::vector<Vec3d> corners{{0, 0, 1}, {0, 8, 1}, {6, 0, 1}};
    // The vector 0 0 -4 points down and has length 4, while the model must hold (0, 0, 1).
    const std::string plane = kit::header_text(2, 2, 10) + "0 0 -4\n";
    // Surface 10 gets the contour of two points, which encloses nothing, so it is in neither
    // model. Surface 11 gets an open triangle of 6 by 8, area 24, which comes out closed with 4
    // entries. The polygons are surface 12, with two such triangles and an area of 48, and appear
    // among the facets alone.
    const Pair pair(plane + plane + kit::polyline_text({corners[0], corners[1]}) +
                    kit::polyline_text({corners[0], corners[2], corners[1]}) +
                    kit::polygons_text({corners, corners}));
    pair.mesh();

    ASSERT_THAT(numbers_of(pair.surfaces()), ElementsAre(1));
    const kit::ModelCell face = pair.surfaces()[0].lists.at(0);
    EXPECT_EQ(face.entry_count, 4);
    EXPECT_THAT(face.contours.at(0), Each(Field(&kit::ModelPoint::normal, Vec3(0, 0, 1))));
    EXPECT_THAT(kit::areas_of(pair.facets()),
                ElementsAre(std::pair(first_number + 1, 24.0), std::pair(first_number + 2, 48.0)));
}

TEST(Run, PassesOverAPlaneContourOfOnePointAndReadsOnAfterIt) {
    using surface::EntityType;
    // Surfprep runs in this constructor, so the planes written by hand below come after it and are
    // what facetmk reads. The patch of 9 by 9, area 81, shows that the run still goes on to the
    // next work file.
    const Pair pair(flat_patch({9, 9}));
    const Polyline3 lone{{1, 1, 0}};
    // Closed by repeating its first point; its area is 4 x 3 / 2 = 6.
    const Polyline3 triangle{{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 0, 0}};
    surface::PlaneWriter planes(surface::RunMode::full);
    const auto add = [&](EntityType type, int number, const std::vector<Polyline3>& contours) {
        planes.begin_entity({{1, 1, type, 0}, number, 1});
        for (const Polyline3& points : contours) planes.write({{0, 0, 1}, points});
        planes.end_entity();
    };
    add(EntityType::PlanarFace, 1, {lone});
    // The lone points stand before and after the triangle, so a reader that lost its place on
    // either of them would miss the triangle or the entity that follows. Face 1 has a lone point
    // and nothing else and leaves no trace in the models.
    add(EntityType::FaceGroup, 2, {lone, triangle, lone});
    add(EntityType::PolygonList, 3, {lone, triangle});
    add(EntityType::PlanarFace, 4, {triangle});
    planes.close();
    pair.mesh();

    EXPECT_THAT(kit::areas_of(pair.surfaces()),
                ElementsAre(std::pair(2, 6.0), std::pair(4, 6.0), std::pair(first_number, 81.0)));
    EXPECT_THAT(kit::areas_of(pair.facets()),
                ElementsAre(std::pair(2, 6.0), std::pair(3, 6.0), std::pair(4, 6.0),
                            std::pair(first_number, 81.0)));
}

TEST(Modes, DisplayOnlyKeepsNoModel) {
    for (const bool flag_stays : {true, false}) {
        const Pair pair(mixed_part());
        write_file(pair.zone("visu.tmp"), "");
        // The constructor has already run surfprep without the flag, so it must run again to see
        // visu.tmp.
        pair.prepare();
        // In the first round both programs see visu.tmp, and the request to measure must not
        // override it. In the second the flag is gone before facetmk starts, so display-only can
        // reach it just through what surfprep left behind.
        if (flag_stays) write_file(pair.zone("mesure.tmp"), "");
        if (!flag_stays) kit::remove(pair.zone("visu.tmp"));
        pair.mesh();

        EXPECT_THAT(read_file(pair.zone("journal.dat")), HasSubstr(":     11111"));
        EXPECT_FALSE(exists(pair.tmp("frvsurf.new")) || exists(pair.tmp("bordusi.new")));
        EXPECT_FALSE(exists(pair.zone("mesure.res")));
        // Both rounds go without a surface model and borders, but the facets are held back just
        // while visu.tmp itself is still there.
        EXPECT_EQ(exists(pair.tmp("facet.new")), !flag_stays);
    }
}

TEST(Modes, MeasuringWritesTheFacetsToTheZoneWhateverElseIsAsked) {
    // The facets of a plain run, for comparison. The lambda ends that Pair before the next one is
    // built.
    const std::string facets = [] {
        const Pair pair(mixed_part());
        pair.mesh();
        return read_file(pair.tmp("facet.new"));
    }();
    const Pair pair(mixed_part());
    write_file(pair.zone("mesure.tmp"), "");
    // Each of these files changes an ordinary run: facet.not suppresses the facets and facet.tmp
    // sets their precision. The measured facets must still equal those of the plain run, byte for
    // byte.
    write_file(pair.zone("facet.not"), "");
    write_file(pair.zone("facet.tmp"), "0.5\n");
    // Content that no run would write, so that the check below notices if the file is replaced or
    // removed.
    write_file(pair.tmp("facet.new"), "kept");
    pair.mesh();

    EXPECT_TRUE(read_file(pair.zone("mesure.res")) == facets);
    EXPECT_EQ(read_file(pair.tmp("facet.new")), "kept");
    EXPECT_FALSE(exists(pair.tmp("frvsurf.new")) || exists(pair.tmp("bordusi.new")));
}

TEST(Modes, NewfacetWritesNormalsApartAndDrawsOnlyPolygons) {
    // The polygons are surface 10, the flat patch 11 and the mixed part 12 to 17. Its fourth name,
    // Nurbs, is therefore 15, which is first_number + 5 in the area check.
    const Pair pair(kit::known_surface("Polygons").entity + flat_patch({9, 9}) + mixed_part());
    write_file(pair.tmp("newfacet.tmp"), "");
    write_file(pair.zone("facet.not"), "");
    EXPECT_THAT(pair.mesh(), HasSubstr(" newfacet=on\n"));

    EXPECT_THAT(pair.surfaces(), Each(Field(&ModelPiece::kind, 3)));
    EXPECT_THAT(pair.borders(), ElementsAre(Field(&kit::Border::number, first_number)));
    EXPECT_FALSE(exists(pair.tmp("facet.new")));
    const kit::KnownSurface nurbs = kit::known_surface("Nurbs");
    // A ratio near 1 allows the mesh to differ from the true trimmed area by 1%. A hole that was
    // filled in or an outline that was ignored would show here.
    EXPECT_NEAR(kit::areas_of(pair.surfaces())[first_number + 5] /
                    nurbs.area(kit::limits_of(Trimming::with_hole)),
                1, 0.01);
}

TEST(Modes, PrecisionsComeFromTheirFiles) {
    // Without hpreci.off the precision is 0.005 whatever config.frv says; with it, the 0.07 of
    // that file counts. In facet.tmp the first number of line one sets precifa and line two sets
    // precplaf, so the 9 is passed over. A value as small as 0.0005 gives 0.1, and an unreadable
    // first line leaves both defaults, even though the second line is sound.
    const struct {
        bool high;
        std::string facet_file;
        std::string shown;
    } cases[] = {
        {true, "", "precplac +0.005.*preci +0.005.*precplaf +0.1.*precifa +0.05"},
        {false, "0.3 9\n0.4\n", "precplac +0.07.*preci +0.07.*precplaf +0.4.*precifa +0.3"},
        {true, "0.0005\n", "precplaf +0.1.*precifa +0.1"},
        {true, "rough\n0.4\n", "precplaf +0.1.*precifa +0.05"},
    };
    std::vector<std::size_t> point_counts;
    for (const auto& [high, facet_file, shown] : cases) {
        const Pair pair(kit::known_surface("Revolution").entity);
        write_file("dbug.tmp", "");
        write_file(pair.home("config/config.frv"), "0.07\n");
        write_file(pair.zone("facet.tmp"), facet_file);
        if (!high) write_file(pair.home("config/hpreci.off"), "");
        EXPECT_THAT(pair.mesh(), ContainsRegex(shown + ".*\\(revol-s\\).*PASS.*dfac.*facettes"));
        point_counts.push_back(kit::points_of(pair.surfaces()).size());
    }
    // The second case works to 0.07 and the first to 0.005, so it must need fewer points on the
    // same surface. This shows that the precision reaches the mesh and not just the console.
    EXPECT_LT(point_counts[1], point_counts[0]);
}

TEST(Modes, HighPrecisionNeedsOnlyAConfigurationFile) {
    // With hpreci.off absent the value is not used, so even these contents are accepted.
    // AMissingOrUnreadableInputStopsBeforeAnyOutput gives the first two together with hpreci.off,
    // and there they stop the run.
    for (const char* content : {"0\n", "fine\n", ""}) {
        SCOPED_TRACE(content);
        const Pair pair(flat_patch({9, 9}));
        write_file(pair.home("config/config.frv"), content);
        pair.mesh();
        EXPECT_EQ(pair.surfaces().size(), 1);
    }
}

TEST(Modes, TheDebugLinesTellEachNurbsSurfaceThatIsLoaded) {
    // Cut into a piece for each of its knot spans.
    const std::string nurbs = kit::nurbs_text(kit::nurbs_hills(10, 10, 3, 3, {400, 300, 40})) +
                              kit::uv_polyline_text(kit::uv_rectangle({0.1, 0.1}, {0.9, 0.9}));
    const Pair pair(nurbs + nurbs);
    write_file("dbug.tmp", "");
    const std::string console = pair.mesh();
    const auto count = [&console](const std::string& text) {
        std::size_t found = 0;
        for (std::size_t at = console.find(text); at != std::string::npos;
             at = console.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    // More lines than surfaces, which shows that the surfaces really are meshed in several pieces.
    // Without that, the count of two below could not tell one load for each surface from one for
    // each piece.
    EXPECT_GT(count("(nurbs-s)"), 2);
    EXPECT_EQ(count(" .. read complete\n"), 2);
    // Surface 11 must be loaded straight before its own first piece, and not together with surface
    // 10 at the start.
    EXPECT_THAT(console, ContainsRegex("read complete\n[^\n]*\\(nurbs-s\\)# 11\n"));
}

TEST(Modes, TheDebugFileListsTheInitialSamples) {
    const Pair pair(flat_patch({100, 60}));
    write_file("dbug51.dat", "");
    pair.mesh();
    const std::vector<std::string> lines = kit::lines_of(read_file("outil1.res"));
    // One heading line and then 22 by 12 samples. The line at index 2 is the second sample, at y =
    // 6 with x still 0, so the list runs along y first.
    ASSERT_EQ(lines.size(), 1 + 22 * 12);
    EXPECT_EQ(lines[2], "     0.000     6.000     0.000 -1003");
}

TEST(Failures, AMissingOrUnreadableInputStopsBeforeAnyOutput) {
    const std::string software_error = "  Software error in  frvini31\n";
    // An empty optional means that the file is removed; otherwise its content is replaced by the
    // text.
    const struct {
        std::string name;
        std::optional<std::string> content;
    } cases[] = {{"unite.res", {}},  {"unite.res", "many\n"}, {"fplan.res", {}},
                 {"config.frv", {}}, {"config.frv", "0\n"},   {"config.frv", "fine\n"}};
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name + " " + content.value_or("missing"));
        const Pair pair(flat_patch({9, 9}));
        const bool is_setting = name == "config.frv";
        const std::string path = is_setting ? pair.home("config/" + name) : pair.tmp(name);
        content ? write_file(path, *content) : kit::remove(path);
        // Only then is its value used.
        if (is_setting) write_file(pair.home("config/hpreci.off"), "");
        // A completion marker as an earlier run would leave it. The failing run has to take it
        // away, or its results would pass for finished.
        write_file(pair.zone("frvgen.ok"), "");

        const kit::Outcome outcome = pair.run("facetmk");
        // These stops end with exit code 0, unlike the damaged work files further down, which give
        // 2. A caller has to look at the markers to tell this failure from success.
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_TRUE(pair.has_run_marker());
        EXPECT_FALSE(pair.is_complete() || exists(pair.tmp("frvsurf.new")));
        EXPECT_THAT(is_setting ? outcome.out : read_file(pair.zone("info.dat")),
                    HasSubstr(is_setting ? "Fatal error" : software_error));
    }
}

TEST(Failures, AWorkFileThatIsCutOffStopsTheRunAndTheNextRunLosesNothing) {
    const Pair pair(mixed_part());
    for (const char* name : {"fplan.res", "surface.res", "nurbs.dat", "nurbs.res", "revreg.res",
                             "revreg.rst", "miss.res", "stab.res"}) {
        SCOPED_TRACE(name);
        const std::string whole = read_file(pair.tmp(name));
        // Cuts into the last surface of the file, not between two surfaces. The file must hold at
        // least 41 bytes: the subtraction is unsigned, so for a shorter one it would wrap round
        // and the file would be written back whole.
        write_file(pair.tmp(name), whole.substr(0, whole.size() - 41));
        const kit::Outcome outcome = pair.run("facetmk");
        EXPECT_EQ(outcome.exit_code, 2);
        EXPECT_THAT(outcome.err, HasSubstr(name));
        EXPECT_TRUE(pair.has_run_marker() && !pair.is_complete());

        // The file is restored and the trace of the failure removed, so that the next round has
        // one damaged file and no other reason to stop. The last run then finds all six surfaces,
        // which shows that the failed runs deleted none of their input.
        write_file(pair.tmp(name), whole);
        kit::remove(pair.tmp("erreur.tmp"));
    }
    pair.mesh();
    EXPECT_THAT(numbers_of(pair.surfaces()), ElementsAre(5, 4, 3, 2, 1, 0));
}

TEST(Failures, AnAbsentOrEmptyWorkFileOnlyEndsItsSource) {
    const Pair pair(mixed_part());
    // Three ways of having no surfaces: no file, a file of no bytes, and a patch file with its
    // header alone. The plane file is left as it is, since a run without it stops, and its face is
    // the one surface that remains.
    for (const char* name : {"nurbs.dat", "miss.res"}) kit::remove(pair.tmp(name));
    for (const char* name : {"revreg.res", "stab.res"}) write_file(pair.tmp(name), "");
    const std::string patches = read_file(pair.tmp("surface.res"));
    write_file(pair.tmp("surface.res"), patches.substr(0, foundation::file_header_size));
    pair.mesh();
    EXPECT_THAT(numbers_of(pair.surfaces()), ElementsAre(5));
}

TEST(Failures, AWorkFileThatEndsBetweenSurfacesOnlyEndsItsSource) {
    const char* const names[] = {"fplan.res", "nurbs.dat", "revreg.res", "miss.res", "stab.res"};
    std::vector<std::size_t> sizes;
    {
        // The file sizes for a single part. In the doubled part the first six surfaces have the
        // same numbers and shapes, so a file cut to its single size ends exactly where its second
        // surface would begin.
        const Pair once(mixed_part());
        for (const char* name : names) sizes.push_back(read_file(once.tmp(name)).size());
    }
    const Pair twice(mixed_part() + mixed_part());
    for (std::size_t k = 0; k < std::size(names); ++k) {
        write_file(twice.tmp(names[k]), read_file(twice.tmp(names[k])).substr(0, sizes[k]));
    }
    twice.mesh();
    // The patch file is not cut, so surface.res still gives both its surfaces: 4 and, from the
    // second copy, 6 + 4 = 10. The other sources give just their first.
    EXPECT_THAT(numbers_of(twice.surfaces()), ElementsAre(5, 4, 10, 3, 2, 1, 0));
}

TEST(Failures, AFullDiskLeavesNoMarkerAndKeepsThePatches) {
    const Pair pair(kit::known_surface("BezierPatch").entity);
    // A limit on file size stands in for the full disk: writing fails part of the way through the
    // model.
    const kit::Outcome outcome = pair.run("facetmk", {.file_size_limit = 2000});
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_TRUE(pair.has_run_marker() && !pair.is_complete());
    EXPECT_TRUE(exists(pair.tmp("surface.res")));
}

/// A patchwork of three patches side by side in u, the middle one narrow enough to fall between
/// the lines of a sample, a ruled surface or a single patch; each with one piece over all of it.
struct DamagedSurface {
    // The middle patch spans u from 4.5 to 4.6, a hundredth of the whole length.
    surface::Patchwork patchwork{.breakpoints = {{0, 4.5, 4.6, 10}, {0, 10}}};
    std::vector<surface::Patch> patches;
    // Two straight lines along x, at y = 0, z = 0 and at y = 10, z = 20, each with parameters from
    // 0 to 1.
    surface::GeneratrixLists generatrices{.first = {{{{0, 0, 0}, 0}, {{10, 0, 0}, 1}}},
                                          .second = {{{{0, 10, 20}, 0}, {{10, 10, 20}, 1}}}};
    // In powers of u and v, with u first: x = 10 u, y = 10 v, z = 5 u v, for u and v from 0 to 1.
    surface::Patch single{
        surface::EntityType::PowerPatch, 2, 2, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 5}}};
    // The number 3 lies below first_number, so this surface can't be confused with the one
    // surfprep prepared. The box runs from 0 to 10 for every kind of surface; in_unit_square
    // scales it where needed.
    surface::SurfacePiece piece{.attributes = {.number = 3}, .box = {{0, 10}, {0, 10}}};

    DamagedSurface() {
        patchwork.grid.inigrp(3, 1);
        const std::vector<float>& u = patchwork.breakpoints.u;
        for (auto start = u.begin(); start + 1 != u.end(); ++start) {
            // Each patch is a part of z = x y / 100, in its own u from 0 and in v.
            const Vec3d at{*start, 0, 0};
            // The poles are worked out once, from the breakpoints above. A case that changes the
            // breakpoints afterwards keeps these poles.
            patches.push_back({surface::EntityType::PowerPatch,
                               2,
                               2,
                               {at, {1, 0, 0}, {0, 1, at.x / 100}, {0, 0, 0.01}}});
        }
    }

    void write_patchwork() const {
        surface::PatchworkWriter file;
        file.begin_surface(patchwork, piece.attributes);
        for (const surface::Patch& patch : patches) file.write(patch);
        file.write(piece);
        file.end_surface(piece.attributes);
        file.close();
    }

    void write_ruled() const {
        surface::RuledWriter file;
        file.begin_surface(generatrices, piece.attributes);
        file.write(in_unit_square());
        file.close();
    }

    void write_patch() const {
        surface::PatchWriter file = surface::PatchWriter::cresurf();
        file.write(single, in_unit_square());
        file.close();
    }

    /// The piece, for a surface whose parameters run from 0 to 1.
    [[nodiscard]] surface::SurfacePiece in_unit_square() const {
        // Works on a copy and divides box and trim alike by 10, so every case can be written in
        // the same 0 to 10. A limit of 10.5 becomes 1.05, which is still 5% past the end.
        surface::SurfacePiece shrunk = piece;
        const auto& [u, v] = piece.box;
        shrunk.box = {{u.start / 10, u.end / 10}, {v.start / 10, v.end / 10}};
        for (Vec2& entry : shrunk.trim) entry = {entry.x / 10, entry.y / 10};
        return shrunk;
    }
};

// A closed outline from 1 to 9 with one point to choose, between (9, 9) and (1, 9); (5, 9) leaves
// it a true square. The point at u = 4.55 puts a corner inside the narrow patch of the patchwork.
Polyline square_through(Vec2 odd_point) {
    return {{1, 1}, {4.55, 1}, {9, 1}, {9, 9}, odd_point, {1, 9}, {1, 1}};
}

TEST(Failures, APieceThatReachesBeyondWhatItsSampleVouchesForIsRefused) {
    // Points so far off would end as infinities in the model.
    const struct {
        std::string name;
        std::function<void(DamagedSurface&)> damage;
        std::string file;
        std::string expected;
    } cases[] = {
        {"sound patchwork", [](DamagedSurface&) {}, "miss.res", ""},
        {"sound trimmed patchwork",
         [](DamagedSurface& surface) {
             surface.piece.trim = square_through({5, 9});
         },
         "miss.res", ""},
        {"narrow patch with huge poles",
         [](DamagedSurface& surface) { surface.patches[1].poles[3].y = 1e300; }, "miss.res",
         "a patch whose points stay under a million"},
        // CAD data strays past the ends of its surfaces by a little.
        {"patchwork limits 0.001 past the surface",
         [](DamagedSurface& surface) {
             surface.piece.trim = square_through({5, 10.001F});
         },
         "miss.res", ""},
        {"patchwork piece 1% past the surface",
         [](DamagedSurface& surface) {
             surface.piece.box = {{-0.1F, 10.1F}, {-0.1F, 10.1F}};
             surface.piece.trim = square_through({5, 10.1F});
         },
         "miss.res", ""},
        {"patchwork limits 10% past the surface",
         [](DamagedSurface& surface) {
             surface.piece.trim = square_through({5, 11});
         },
         "miss.res", "the piece of surface 3 on its surface"},
        {"patchwork piece 1% past a narrow last patch that grows fast",
         [](DamagedSurface& surface) {
             // The last patch is now 0.01 wide. With 5e6 as the factor of u v it reaches 5e6 x
             // 0.01 x 10 = 5e5 within the surface, under a million. Carried on to u = 10.1 it
             // would reach 5e6 x 0.11 x 10 = 5.5e6, so a stray of 1%, allowed elsewhere, is
             // refused here.
             surface.patchwork.breakpoints.u = {0, 4.5, 9.99F, 10};
             surface.patches[2].poles[3].z = 5e6;
             surface.piece.box.u.end = 10.1F;
         },
         "miss.res", "a piece where the patchwork stays under a million"},
        {"patchwork limits far beyond the surface",
         [](DamagedSurface& surface) {
             surface.piece.trim = square_through({-1e30F, -1e30F});
         },
         "miss.res", "the piece of surface 3 on its surface"},
        {"patchwork piece far beyond the surface",
         [](DamagedSurface& surface) { surface.piece.box.v.end = 1e30F; }, "miss.res",
         "the piece of surface 3 on its surface"},
        {"sound trimmed ruled surface",
         [](DamagedSurface& surface) {
             surface.piece.trim = square_through({5, 9});
         },
         "stab.res", ""},
        {"ruled piece a little past its generatrices",
         [](DamagedSurface& surface) { surface.piece.box.u.end = 10.05F; }, "stab.res", ""},
        {"ruled piece wholly past its generatrices",
         [](DamagedSurface& surface) {
             surface.piece.box.u = {20, 30};
         },
         "stab.res", "the piece of surface 3 on its surface"},
        {"ruled limits far across",
         [](DamagedSurface& surface) {
             surface.piece.trim = square_through({8, -3e38F});
         },
         "stab.res", "a piece near its generatrices"},
        {"patch with limits a little astray",
         [](DamagedSurface& surface) {
             surface.piece.trim = square_through({5, 10.05F});
         },
         "surface.res", ""},
        {"patch with limits 5% astray",
         [](DamagedSurface& surface) {
             surface.piece.trim = square_through({5, 10.5});
         },
         "surface.res", "the piece of surface 3 on its surface"},
        {"patch piece wholly past its patch",
         [](DamagedSurface& surface) {
             surface.piece.box.u = {20, 30};
         },
         "surface.res", "the piece of surface 3 on its surface"},
        {"patch limits far off",
         [](DamagedSurface& surface) {
             surface.piece.trim = square_through({-1e30F, -1e30F});
         },
         "surface.res", "the piece of surface 3 on its surface"},
        {"patch limits a little astray where the patch grows fast",
         [](DamagedSurface& surface) {
             // At u = v = 1 the patch reaches z = 9.98e5, just under a million. The stray limit
             // becomes v = 1.005, where the end of u would give 9.98e5 x 1.005 = 1.003e6, although
             // the same limit passes on the ordinary patch.
             surface.single.poles[3].z = 9.98e5;
             surface.piece.trim = square_through({5, 10.05F});
         },
         "surface.res", "limits where the patch stays under a million"},
    };
    for (const auto& [name, damage, file, expected] : cases) {
        SCOPED_TRACE(name);
        const Pair pair(flat_patch({9, 9}));
        DamagedSurface surface;
        damage(surface);
        // Written after surfprep has prepared the zone and before facetmk runs, so the surface
        // reaches facetmk without passing through surfprep.
        if (file == "miss.res") surface.write_patchwork();
        if (file == "stab.res") surface.write_ruled();
        if (file == "surface.res") surface.write_patch();
        if (expected.empty()) {
            pair.mesh();
            // Surface 3 shows as -7. The flat patch may be in the model beside it, so the list is
            // searched and not compared whole.
            EXPECT_THAT(numbers_of(pair.surfaces()), Contains(3 - first_number));
            const std::vector<kit::Border> borders = pair.borders();
            // The loop below would pass if there were no borders at all, so surface 3 must first
            // be shown to have one.
            EXPECT_TRUE(std::ranges::any_of(
                borders, [](const kit::Border& border) { return border.number == 3; }));
            for (const kit::Border& border : borders) {
                EXPECT_TRUE(std::ranges::all_of(
                    border.points, [](Vec3 point) { return is_plausible(Vec3d(point)); }));
            }
            continue;
        }
        const kit::Outcome outcome = pair.run("facetmk");
        EXPECT_EQ(outcome.exit_code, 2);
        // The quote ends the file name in the message, so the error must name this very file and
        // go on to the record where reading stopped.
        EXPECT_THAT(outcome.err, HasSubstr(file + "', record"));
        EXPECT_THAT(outcome.err, HasSubstr(expected));
        EXPECT_TRUE(pair.has_run_marker() && !pair.is_complete());
    }
}

/// z = x² / 10, with x = u from 0 to 10 and y = v from 0 to 10, as two patches side by side; with
/// one piece.
void write_parabola(const surface::SurfacePiece& piece) {
    surface::Patchwork patchwork{.breakpoints = {{0, 5, 10}, {0, 10}}};
    patchwork.grid.inigrp(2, 1);
    surface::PatchworkWriter file;
    file.begin_surface(patchwork, piece.attributes);
    // For start = 5 the poles give x = 5 + u and z = 2.5 + u + 0.1 u². At u = 2 that is x = 7 and
    // z = 2.5 + 2 + 0.4 = 4.9, which is 7² / 10.
    for (const double start : {0.0, 5.0}) {
        // In the patch's own u: x = start + u, z = (start + u)² / 10.
        file.write(surface::Patch{
            surface::EntityType::PowerPatch,
            3,
            2,
            {{start, 0, start * start / 10}, {1, 0, start / 5}, {0, 0, 0.1}, {0, 1, 0}, {}, {}}});
    }
    file.write(piece);
    file.end_surface(piece.attributes);
    file.close();
}

double off_parabola(Vec3 point) {
    return std::abs(double{point.z} - double{point.x} * point.x / 10);
}

/// The model and the limits of surface 3 lie on the parabola, from `from` to `to` in x and y.
void expect_on_parabola(const Pair& pair, float from, float to) {
    // Runs facetmk itself, so the work file must be written and closed before this is called.
    pair.mesh();
    std::vector<ModelPiece> model = pair.surfaces();
    std::erase_if(model, [](const ModelPiece& each) { return each.number != 3; });
    // With no piece of surface 3 the loops below would have nothing to check and would pass.
    ASSERT_FALSE(model.empty());
    for (const kit::ModelPoint& point : kit::points_of(model)) {
        EXPECT_LE(off_parabola(point.point), 1e-4);
        for (const float xy : {point.point.x, point.point.y}) {
            EXPECT_TRUE(xy >= from - 1e-4 && xy <= to + 1e-4);
        }
    }
    // Each cell as flat as the surface asks, whose sagitta over a cell is its width squared over
    // 40.
    constexpr double precision = 0.005;
    for (const ModelPiece& each : model) {
        for (const kit::ModelCell& cell : each.cells()) {
            // Taken by value, because the closing point is removed from it. Left in, it would
            // count the first corner twice and pull the middle to one side.
            for (kit::ModelContour corners : cell.contours) {
                if (corners.front().point == corners.back().point) corners.pop_back();
                Vec3d sum;
                for (const kit::ModelPoint& corner : corners) sum += Vec3d(corner.point);
                const Vec3d middle = sum / static_cast<double>(corners.size());
                // The parabola curves upward, so the mean of points on it can't lie below it
                // except by rounding, and one side is enough to check. A rectangle 0.4 wide has
                // its middle 0.4² / 40 = 0.004 too high and passes; one 0.5 wide has 0.00625 and
                // does not.
                EXPECT_LE(middle.z - middle.x * middle.x / 10, precision);
            }
        }
    }
    for (const kit::Border& border : pair.borders()) {
        if (border.number != 3) continue;
        for (const Vec3 point : border.points) EXPECT_LE(off_parabola(point), 1e-4);
    }
}

void expect_refused(const Pair& pair, const std::string& file, const std::string& expected) {
    const kit::Outcome outcome = pair.run("facetmk");
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_THAT(outcome.err, HasSubstr(file + "', record"));
    EXPECT_THAT(outcome.err, HasSubstr(expected));
    EXPECT_TRUE(pair.has_run_marker() && !pair.is_complete());
}

/// How far a piece strays past one end of its surface, and whether rounding may have done it.
struct Stray {
    // In the parameters of the surface, which runs over 10 each way: 0.1 is 1% of it and still
    // passes for rounding, 1 is 10% and does not.
    float length;
    bool is_rounding;
};
constexpr Stray strays_in_length[] = {
    {0.001F, true}, {0.1F, true}, {1, false}, {10, false}, {100, false}};
// In the order stray_past counts them: 0 and 1 are the ends of u, 2 and 3 those of v, and an even
// number is a start. Both loops over the ends use these names for their index.
constexpr const char* ends[] = {"before u", "past u", "before v", "past v"};

/// Moves one end of a box by the stray.
void stray_past(surface::ParameterBox& box, int end, float stray) {
    surface::Range& range = end < 2 ? box.u : box.v;
    if (end % 2 == 0) {
        range.start -= stray;
    } else {
        range.end += stray;
    }
}

TEST(Failures, APatchworkPieceMayStrayPastItsSurfaceOnlyByRounding) {
    // Past its last breakpoints a patchwork is held on them and before its first it carries on:
    // a piece that strays further would be sampled where there is no surface.
    for (const auto [stray, is_rounding] : strays_in_length) {
        for (int end = 0; end < 4; ++end) {
            SCOPED_TRACE(testing::Message() << stray << " " << ends[end]);
            const Pair pair(flat_patch({9, 9}));
            surface::SurfacePiece piece{.attributes = {.number = 3}, .box = {{0, 10}, {0, 10}}};
            stray_past(piece.box, end, stray);
            write_parabola(piece);
            if (is_rounding) {
                // The upper bound stays at 10 even when the end strays, since the patchwork is
                // held there. The lower one moves with the stray, since before the first
                // breakpoint the surface carries on.
                expect_on_parabola(pair, -stray, 10);
            } else {
                expect_refused(pair, "miss.res", "the piece of surface 3 on its surface");
            }
        }
    }
}

TEST(Failures, APatchWithRangesOfItsOwnMayStrayPastThemOnlyByRounding) {
    // The parabola as one power-basis patch over x = u from 0 to 10 and y = v from 0 to 10. Its
    // ranges are the box of its piece, and a patch carries on past them.
    const surface::Patch parabola{
        surface::EntityType::PowerPatch, 3, 2, {{}, {1, 0, 0}, {0, 0, 0.1}, {0, 1, 0}, {}, {}}};
    const auto write = [&](const surface::SurfacePiece& piece) {
        surface::PatchWriter file = surface::PatchWriter::cresurf();
        file.write(parabola, piece, surface::PatchRanges::own);
        file.close();
    };
    const surface::SurfacePiece whole{.attributes = {.number = 3}, .box = {{0, 10}, {0, 10}}};
    for (const auto [stray, is_rounding] : strays_in_length) {
        for (int end = 0; end < 4; ++end) {
            SCOPED_TRACE(testing::Message() << stray << " " << ends[end]);
            const Pair pair(flat_patch({9, 9}));
            // The outline strays and the box stays from 0 to 10. The box gives the ranges of this
            // patch, so moving it would lengthen the surface and nothing would lie outside.
            surface::ParameterBox limits = whole.box;
            stray_past(limits, end, stray);
            surface::SurfacePiece piece = whole;
            for (const Vec2d corner : kit::uv_rectangle({limits.u.start, limits.v.start},
                                                        {limits.u.end, limits.v.end})) {
                piece.trim.push_back(Vec2(corner));
            }
            write(piece);
            if (is_rounding) {
                // Unlike the patchwork, a single patch carries on at both ends, so the stray
                // widens the upper bound as well.
                expect_on_parabola(pair, -stray, 10 + stray);
            } else {
                expect_refused(pair, "surface.res", "the piece of surface 3 on its surface");
            }
        }
    }
    // Here the ranges themselves may be damaged, and there is nothing to measure them against but
    // the size of the points. With u up to 4000 the parabola reaches 4000² / 10 = 1.6e6, over a
    // million.
    const struct {
        std::string name;
        surface::SurfacePiece piece;
        std::string expected;
    } damaged[] = {
        {"limits far off",
         {whole.attributes, whole.box, square_through({-1e30F, -1e30F})},
         "the piece of surface 3 on its surface"},
        {"ranges where the patch reaches a million",
         {whole.attributes, {{0, 4000}, {0, 10}}},
         "a piece where the patch stays under a million"},
        {"ranges far off",
         {whole.attributes, {{0, 1e30F}, {0, 10}}},
         "a piece where the patch stays under a million"},
    };
    for (const auto& [name, piece, expected] : damaged) {
        SCOPED_TRACE(name);
        const Pair pair(flat_patch({9, 9}));
        write(piece);
        expect_refused(pair, "surface.res", expected);
    }
}

TEST(Failures, ANurbsPieceMayStrayPastItsKnotsOnlyByRounding) {
    // Past its knots a NURBS surface is held on them: a piece beyond would be meshed too coarse,
    // or not at all.
    const struct {
        // A fraction of the whole length in that direction: 0.01 moves an end by 0.08 in u or 0.03
        // in v. A stray of 2 moves both ends, so that the piece runs from 16 to 24 in u and no
        // longer touches the surface.
        double stray;  ///< In spans of the surface.
        bool moves_whole_piece;
        bool is_rounding;
    } strays[] = {{0.01, false, true}, {0.1, false, false}, {2, true, false}};
    for (const auto [stray, moves_whole_piece, is_rounding] : strays) {
        for (int end = 0; end < 4; ++end) {
            SCOPED_TRACE(testing::Message() << stray << " " << ends[end]);
            const Pair pair(kit::known_surface("Nurbs").entity);
            // One piece over all of the surface, whose knots surfprep takes from 0 to 8 and 3.
            std::istringstream line(read_file(pair.tmp("nurbs.dat")));
            std::vector<std::string> values{std::istream_iterator<std::string>(line), {}};
            // The edit below goes by position: values 1 and 2 are the ends in u, 3 and 4 those in
            // v. These two checks stop the test if the layout or the limits change, before it
            // alters some other number.
            ASSERT_EQ(values.size(), 15);
            ASSERT_EQ(values[2] + " " + values[4], "8.0 3.0");
            const double shift = (end % 2 == 0 ? -stray : stray) * (end < 2 ? 8 : 3);
            const int direction = end < 2 ? 1 : 3;
            for (const int moved : {direction, direction + 1}) {
                // For end 3, past v, the direction is 3 and 3 + 1 = 4 picks the upper limit of v.
                // When the whole piece moves, both limits of the direction get the same shift.
                if (moves_whole_piece || moved == direction + end % 2) {
                    values[moved] = std::to_string(std::stod(values[moved]) + shift);
                }
            }
            std::string edited;
            for (const std::string& value : values) edited += " " + value;
            write_file(pair.tmp("nurbs.dat"), edited + "\n");
            if (is_rounding) {
                pair.mesh();
                EXPECT_THAT(numbers_of(pair.surfaces()), ElementsAre(0));
                continue;
            }
            const kit::Outcome outcome = pair.run("facetmk");
            EXPECT_EQ(outcome.exit_code, 2);
            EXPECT_THAT(outcome.err,
                        HasSubstr("nurbs.dat', line 1: expected the piece of surface " +
                                  std::to_string(first_number) + " on its surface"));
            EXPECT_TRUE(pair.has_run_marker() && !pair.is_complete());
        }
    }
}

TEST(Failures, ASurfaceThatReachesTheSeparatorsWithinItsOutlineStopsTheRun) {
    // A dome of 100 by 100 whose edges lie at z = 0 and whose top is at `top`: surfprep draws its
    // outline only, and the model would hide the rest.
    const auto dome = [](double top) {
        kit::PoleGrid patch{3, 3, {}};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) patch.poles.push_back({50.0 * i, 50.0 * j, 0});
        }
        // The middle pole of a patch of 3 by 3 has weight 1/2 x 1/2 = 1/4 at the centre, so it
        // must stand at four times the height wanted. For a top of 89000 it stands at 356000, far
        // past the limit, yet the part is accepted: what counts is the surface and not its poles.
        patch.poles[4].z = 4 * top;
        return kit::patch_text(2, patch);
    };
    {
        const Pair pair(dome(89000));
        pair.mesh();
        float highest = 0;
        for (const kit::ModelPoint& point : kit::points_of(pair.surfaces())) {
            highest = std::max(highest, point.point.z);
        }
        // Also confirms that the mesh reaches the top of the dome, so the refusals below rest on
        // the height intended.
        EXPECT_NEAR(highest, 89000, 1);
    }
    for (const double top : {95000.0, 200000.0}) {
        SCOPED_TRACE(top);
        const Pair pair(dome(top));
        const kit::Outcome outcome = pair.run("facetmk");
        // A part that is too tall is reported on the console with exit code 0, as a stop and not
        // as a damaged file. The markers alone show that nothing was finished.
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_THAT(outcome.out, ContainsRegex("Surface 10 reaches z = [0-9]+ mm: a part, scale "
                                               "included, must lie between -90000 and 90000 mm"));
        EXPECT_TRUE(pair.has_run_marker() && !pair.is_complete());
    }
}

TEST(Failures, ACountedPointListIsReadWholeOrRefused) {
    const kit::Scratch scratch;
    // Three records of 12 bytes. The second holds the count 1 and the third the point (1, 2, 3),
    // so reading from record 2 gives one point. Reading from record 3 takes the float 1.0 for a
    // count, which as an integer is 1065353216, far more points than the file holds.
    write_file("list.res", kit::bytes_of(2, 0, 0, 1, 0, 0, 1.0F, 2.0F, 3.0F));
    auto file = platform::DirectFile::open("list.res", platform::Access::read, 12).value();
    EXPECT_THAT(read_counted_points(file, 2), ElementsAre(Vec3(1, 2, 3)));
    EXPECT_THROW((void)read_counted_points(file, 3), platform::IoError);
}

}  // namespace
}  // namespace fravel::facetmk
