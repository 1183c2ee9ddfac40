// The run: the activation list, control records, options, limit curves and failures.
#include "foundation/workzone/zone.hpp"
#include "programs/surfprep/activation/entries.hpp"
#include "surface/handover/plane_file.hpp"
#include "tests/programs/surfprep/prepared.hpp"

namespace fravel::surfprep {
namespace {

// A rectangle of 10 by 8 in the plane z = 0, given by its four corners.
std::string flat_patch(double value = 0) {
    return patch_text(2, {2, 2, {{0, 0, 0}, {10, 0, 0}, {0, 8, 0}, {10, 8, 0}}}, value);
}

const std::string line_curve = patch_text(1, {2, 1, {{0, 0, 0}, {3, 0, 1}}});

std::vector<std::string> list_texts() {
    std::vector<std::string> texts;
    // Asks each time for the entry after the last number, so gaps in the numbering do no harm.
    for (auto entry = foundation::zone_get_su(0); entry;
         entry = foundation::zone_get_su(entry->number)) {
        texts.push_back(entry->value);
    }
    return texts;
}

TEST(Run, CreatesEveryWorkFileForAnEmptyZone) {
    const Zone zone;
    write_file(zone.tmp("ini.tmp"), "");
    zone.prepare();
    for (const char* name : {"surface.res", "nurbs.dat", "nurbs.res", "miss.res", "stab.res",
                             "pol.tmp", "revreg.res", "revreg.rst", "visu.new"}) {
        EXPECT_TRUE(exists(zone.tmp(name))) << name;
    }
    EXPECT_EQ(read_file(zone.tmp("unite.res")), " 0\n");
    EXPECT_THAT(unformatted_records(zone.tmp("fplan.res")), ElementsAre(bytes_of(644)));
    // The ini.tmp written above must be gone after the run.
    EXPECT_FALSE(exists(zone.tmp("ini.tmp")) || exists(zone.zone("transfo.dat")));
    EXPECT_TRUE(pieces().empty());

    // The mere presence of visu.tmp halves the record of fplan.res, from 644 to 322 bytes.
    write_file(zone.zone("visu.tmp"), "");
    zone.prepare();
    EXPECT_THAT(unformatted_records(zone.tmp("fplan.res")), ElementsAre(bytes_of(322)));
}

// The states are taken in the order 1, 3, 2, 4, whatever their order in the list. The fifth field
// shows it: its thousands are the number of the entry, which runs 8, 5, 3, 4, 1, 2. The seventh
// adds the patch's own 0.25 to the factor of its entry: 0.5 gives 0.75, and the default of 1 gives
// 1.25.
TEST(Run, ReadsTheStatesInTheirOrderAndRegistersEachEntity) {
    const Zone zone;
    write_file(zone.zone("patch.frv"), flat_patch(0.25));
    write_file(zone.zone("empty.frv"), "");
    write_file(zone.zone("only-unit.frv"), unit_text(5));
    write_file(zone.zone("curve.frv"), line_curve + unit_text(2));
    write_file(zone.zone("activate.dat"),
               "4 curve.frv 0 1\n4 curve.frv 0 1\n2 curve.frv 0 1\n2 curve.frv 0.5 1\n"
               "3 patch.frv\n1 empty.frv\n1 only-unit.frv\n1 $FRVZONE/patch.frv 0.5\n"
               "1 patch.frv 0 2\n");
    EXPECT_THAT(zone.prepare(), HasSubstr(" 2 2 2 0.75 # 1\n 2 2 2 1.25 # 2\n 2 1 1 0"));
    EXPECT_EQ(read_file(zone.tmp("unite.res")), " 2\n");

    std::vector<std::vector<float>> fields;
    for (const auto& entity : registered()) {
        fields.emplace_back(entity.fields.begin(), entity.fields.begin() + 7);
    }
    EXPECT_EQ(fields, (decltype(fields){{1, 0, 1, 1, 8002, 0, 0.75},
                                        {1, 0, 1, 0, 5002, 3, 1.25},
                                        {2, 0, 1, 3, 3001, 0, 0},
                                        {2, 0, 1, 3, 4001, 0, 0.5},
                                        {2, 0, 1, 3, 1001, 0, 0},
                                        {2, 0, 1, 3, 2001, 0, 0}}));
    // Only among the files of state 4 does a unit record outlast its file.
    const auto display = zone.display();
    for (const int curve : {12, 13, 14}) {
        EXPECT_THAT(display.at(curve), ElementsAre(ElementsAre(Vec3(), Vec3(3, 0, 1))));
    }
    // Curve 15 comes from the second entry of state 4. The unit record at the end of the first
    // one's file still holds and doubles (3, 0, 1) to (6, 0, 2). After the entry of state 2 the
    // same record has no effect on curve 13.
    EXPECT_EQ(display.at(15).at(0).back(), Vec3(6, 0, 2));
    EXPECT_EQ(list_texts().at(4), " 3 patch.frv 1.000 2");
    EXPECT_EQ(list_texts().at(7), " 1 $FRVZONE/patch.frv 0.500 2 1");
}

// The blank line and the bare name still take an entry, while the line of 240 characters takes
// none. The absent file is reported last, after the complaints about lines, and the file listed
// after it is still read.
TEST(Run, ReportsWhatItCannotListOrOpenAndGoesOn) {
    const Zone zone;
    const std::string long_name = std::string(150, 'n') + ".frv";
    write_file(zone.zone(long_name), flat_patch());
    write_file(zone.zone("activate.dat"),
               "1 absent.frv\n\nbare.frv\n" + std::string(240, 'x') + "\n1 " + long_name + "\n");
    zone.prepare();
    EXPECT_EQ(registered().size(), 1);
    EXPECT_THAT(list_texts(), ElementsAre(" 1 absent.frv 1.000 3", " 1  1", "bare.frv 1  1",
                                          " 1 " + long_name + " 1.000 2"));
    for (const std::string& name : {zone.zone("info.dat"), zone.tmp("frverror.prg")}) {
        EXPECT_THAT(lines_of(read_file(name)),
                    ElementsAre(HasSubstr("Line 3"), HasSubstr("Line 4"),
                                " Cannot open the listed file absent.frv"));
    }
}

// The bad line stands between two good ones. Neither may leave an entry or an entity, so the whole
// list has to be accepted before any of it is kept.
TEST(Run, StopsAtAListedFileThatItCannotReadAsAsked) {
    const Zone zone;
    write_file(zone.zone("a.frv"), flat_patch());
    for (const std::string& line :
         std::vector<std::string>{"1 a.frv x", "1 a.frv 0.5 1,", "1 a.frv 1e6", "1 my part.frv",
                                  "1 a.frv 0 1 " + std::string(230, 'x')}) {
        write_file(zone.zone("activate.dat"), "1 a.frv\n" + line + "\n1 a.frv\n");
        EXPECT_THAT(zone.refuse(""), HasSubstr("activate.dat', line 2: expected ")) << line;
        EXPECT_TRUE(list_texts().empty() && registered().empty());
    }
}

TEST(Run, FollowsAnEntryThatOutgrowsItsRecord) {
    const Zone zone;
    // Its line just fills a record; with the factor's decimals it does not fit.
    const std::string name(72, 'n');
    write_file(zone.zone(name), flat_patch());
    write_file(zone.zone("b"), flat_patch());
    write_file(zone.zone("activate.dat"), "1 " + name + "\n1 b\n");
    zone.prepare();
    // The longer text has moved behind b under a new number.
    EXPECT_THAT(list_texts(), ElementsAre(" 1 b 1.000 2", " 1 " + name + " 1.000 2"));
    ASSERT_EQ(registered().size(), 2);
    // The entity refers to its entry by the new number, 3, and is still registered first.
    EXPECT_EQ(registered()[0].field(5), 3002);
}

// The first text is no entry and is passed over, so the entry found has number 2.
TEST(Entries, KeepTheirFurtherWordsAndALargeFactor) {
    const Zone zone;
    append_entry_text("no entry at all");
    ecact3({.file = "part.frv", .factor = -1234.5, .rest = "5   0 in.spa 1"});
    EXPECT_EQ(list_texts().at(1), " 3 part.frv -1234.500 1 5 0 in.spa 1");
    EXPECT_FALSE(liact1(0));
    const ActivationEntry entry = liact0(0).value();
    EXPECT_EQ(entry.number, 2);
    EXPECT_EQ(entry.factor, -1234.5);
    // Stored with single blanks, the words come back two apart, so they are to be split rather
    // than compared as text.
    EXPECT_EQ(entry.rest, "5  0  in.spa  1");
}

// Without an activation list, surface.dat and domaine.dat are listed by themselves. The blank in
// the zone's name does not get into the entries, which name the zone by its variable.
TEST(Run, ReadsAnEntryAgainOnlyAfterAReactivation) {
    const Zone zone("my part");
    write_file(zone.zone("domaine.dat"), line_curve);
    zone.prepare(flat_patch());
    EXPECT_THAT(list_texts(), ElementsAre(" 1 $FRVZONE/surface.dat 0.000 2 1 1",
                                          " 2 $FRVZONE/domaine.dat 0.000 2 1 1"));
    write_file(zone.zone("activate.dat"), "");
    // The number returned is kept so that the same record can be changed below. A value of 2 asks
    // for nothing: the next run makes no pieces, though the base keeps its two entities.
    const int request = *foundation::zone_put_code(0, 33, "2");
    zone.prepare();
    EXPECT_EQ(registered().size(), 2);
    EXPECT_TRUE(pieces().empty());

    // Either means must do alone, so the code is set to 0 in the round with the marker file.
    // Reading again replaces the entities, as there are still two, and only the patch makes a
    // piece.
    for (const bool by_marker : {true, false}) {
        write_file(zone.zone("basevisu.bas"), "stale");
        if (by_marker) write_file(zone.zone("reactive"), "");
        ASSERT_TRUE(foundation::zone_put_code(request, 33, by_marker ? "0" : "1"));
        zone.prepare();
        EXPECT_EQ(registered().size(), 2);
        EXPECT_EQ(pieces().size(), 1);
        EXPECT_FALSE(exists(zone.zone("reactive")) || exists(zone.zone("basevisu.bas")));
    }
    // The run has put the request back to 0, so it is served once.
    EXPECT_EQ(foundation::zone_get_code(0, 33)->value, "         0  demande de reactivation");
}

// The zone's scale of 2 and the unit record of 3 multiply, taking the corner (10, 8) to (60, 48).
// The second offset replaces the 9; the option turns -0.5 into 0.5, which at scale 6 gives z = 3.
// It holds for one patch only, as the last corner is back at z = 0.
TEST(Run, AppliesTheZoneScaleAndTheControlRecords) {
    const Zone zone;
    ASSERT_TRUE(foundation::zone_put_ec(0, 2));
    zone.set_option("offset.inv");
    write_file(zone.zone("surface.dat"),
               flat_patch() + unit_text(3) + header_text(2, 2, 200) + "0\n2\nany\ntext\n" +
                   offset_text(9) + offset_text(-0.5, {0, 0, 1}) + flat_patch() + flat_patch());
    EXPECT_THAT(zone.prepare(), HasSubstr(" OPTION  for offset inversion \n"));
    EXPECT_EQ(read_file(zone.zone("info.dat")), " OPTION for offset inversion \n");

    std::vector<Vec3> corners;
    for_each_piece([&](const SurfacePiece&, CurrentSurface& surface) {
        corners.push_back(surface.calofs(1, 1));
    });
    EXPECT_THAT(corners, ElementsAre(Vec3(20, 16, 0), Vec3(60, 48, 3), Vec3(60, 48, 0)));

    const std::string axes = read_file(zone.zone("transfo.dat"));
    EXPECT_THAT(axes, testing::StartsWith("   0\r\n  1.000000  0.000000  0.000000  0.000000\r\n"));
    EXPECT_EQ(lines_of(axes).size(), 9);
    EXPECT_EQ(lines_of(axes).back(), "  0.000000  0.000000  0.000000  1.000000");
}

TEST(Run, TakesTrimmingCurvesExchangedWhenABlockOrAnOptionSaysSo) {
    const std::string patch = known_surface("PowerPatch").entity;
    // The centre has two different coordinates, so an exchange shows as 0.75 in place of 0.25.
    const std::string curve = nurbs_text(nurbs_circle({0.25, 0.75, 0}, 0.1));
    const Zone zone;
    const auto first_coordinate = [&](const std::string& text) {
        zone.prepare(text);
        return pieces().back().box.v.middle();
    };
    EXPECT_NEAR(first_coordinate(known_surface("OnePowerPatchwork").entity + patch + curve), 0.25,
                1e-3);
    EXPECT_NEAR(first_coordinate(header_text(2, 2, 200) + "1\n0\n" + patch + curve), 0.75, 1e-3);
    // The option is a file that stays in the zone through later runs, so this case has to come
    // last.
    zone.set_option("strim.inv");
    EXPECT_NEAR(first_coordinate(patch + curve), 0.75, 1e-3);
}

TEST(Run, ListsTheContoursInTheDebugFiles) {
    const Zone zone;
    // An empty file is enough to ask for the debug output.
    write_file(zone.zone("dbug32.dat"), "");
    EXPECT_THAT(zone.prepare(face_text({{0, 0, 1}, {4, 0, 1}, {0, 3, 1}})),
                HasSubstr("   version test  \n"));
    const std::string head = "     2.000         0         0     0\n";
    EXPECT_THAT(read_file(zone.zone("outil98.res")),
                testing::StartsWith(head + "  99999.00  99999.00  99999.00  9999\n"
                                           "      0.00      0.00      1.00 -1011\n"));
    // The same contour as in the other file, but without the line of 99999.00 before it.
    EXPECT_THAT(read_file(zone.zone("outil97.res")),
                testing::StartsWith(head + "     0.000     0.000     1.000 -1010\n"));
}

TEST(Run, StopsAtAnUnknownTypeAndAtAbsurdData) {
    const Zone zone;
    // A unit record right after another is taken for an entity, and its type 100 is not one. The
    // exit code is 0 here, unlike for the absurd data below, so the text and the marker have to
    // tell.
    EXPECT_THAT(zone.refuse(unit_text(1) + unit_text(2) + flat_patch(), 0),
                HasSubstr("Unknown surface type 100 in surface.dat"));
    EXPECT_EQ(registered().size(), 1);
    EXPECT_THAT(read_file(zone.zone("info.dat")), HasSubstr("Unknown surface type   100"));

    const std::string poles = "2 2 9 0\n0 0 0 1\n1 0 0 1\n0 1 0 1\n1 1 0 1\n";
    const std::string guide = bezier_curve_text({{0, 0, 0}, {1, 0, 0}});
    // Counts of two billion, coordinates of 1e7 and 1e30, and a range that runs from 1 down to 0
    // are among these. Some come only after a sound beginning, so a check of the header alone
    // would not catch them.
    for (const std::string& text : std::vector<std::string>{
             "2 2 41 0\n2000000000\n",
             "2 2 41 0\n1\n1e7 0 0\n0\n",
             "2000000000 2000000000 9 0\n",
             poles + "1 1\n0 0\n0 1\n0 1\n3\n0\n0\n1\n",
             poles + "2000000000 1\n0 0\n0 1\n0 1\n2000000003\n",
             poles + "1 1\n0 0\n1 0\n0 1\n",
             "2000000000 2000000000 8 0\n2\n0\n2\n2\n0\n2\n",
             "1 1 20 0\n2\n2\n0\n2\n0\n2\n",
             "1 1 20 0\n0\n0\n",
             "2 2 4 0\n0 0 0\n1e30 0 0\n0 1 0\n0 0 0\n",
             "2 2 16 0\n0 0 0\n1 0 0\n0 1 0\n0 0 0\n",
             "2 2 17 0\n1\n0\n0 1\n0 1\n0 1\n0 1 21 0\n" + guide,
             "2 2 200 0\n0\n2000000000\n",
         }) {
        // The message has to name the file, and the exit code is the default of 2.
        EXPECT_THAT(zone.refuse(text), HasSubstr("surface.dat")) << text;
    }
}

TEST(Run, RefusesAUnitRecordThatGivesASizeThatNoPartHas) {
    const Zone zone;
    // 0.0009 and 1001 lie just outside the limits; 1e-30 is positive, so a test of the sign alone
    // would let it through.
    for (const double unit : {0.0, -1.0, 1e-30, 0.0009, 1001.0, 1e30}) {
        EXPECT_THAT(zone.refuse(unit_text(unit) + flat_patch()),
                    HasSubstr("expected a scale factor from 0.001 to 1000"))
            << unit;
        EXPECT_TRUE(registered().empty()) << unit;
    }
}

/// An entity of each way in which surfprep makes the points of a part: a patch outlined or
/// trimmed, a generatrix, a plane by its parameters, a face in space and a polygon. Each lies flat
/// in the square of side 10 from `corner` in x and y.
std::vector<std::string> entities_at(Vec3d corner) {
    const auto at = [corner](double x, double y) { return corner + Vec3d(x, y, 0); };
    // Covers the whole range from 0 to 1, so trimming takes nothing off and the entity reaches as
    // far as before.
    const std::string trimmed_whole = uv_polyline_text(uv_rectangle({0, 0}, {1, 1}));
    const PoleGrid patch{2, 2, {at(0, 0), at(10, 0), at(0, 10), at(10, 10)}};
    return {patch_text(2, patch),
            patch_text(2, patch) + trimmed_whole,
            tabulated_text(bezier_curve_text({at(0, 0), at(10, 0)}), {0, 10, 0}),
            plane_text(at(0, 0), {10, 0, 0}, {0, 10, 0}) + trimmed_whole,
            face_text({at(0, 0), at(10, 0), at(0, 10)}),
            polygons_text({{at(0, 0), at(10, 0), at(0, 10)}})};
}

TEST(Run, RefusesAPartThatReachesTheSeparatorsWhereverItsPointsAreMade) {
    struct Side {
        Vec3d inside;       ///< A corner that takes the entities to just under the limit...
        Vec3d across;       ///< ...and one that takes them just over it.
        std::string reach;  ///< The start of what the refusal says of the first point across.
    };
    const std::string limit =
        " mm: a part, scale included, must lie between -90000 and 90000 mm in x, y and z";
    const Zone zone;
    // Entities stretch 10 from their corner in x and y: 89989 ends at 89999 and 89991 at 90001. On
    // the negative side the corner itself is the far point. In z they are flat, and 90000 is
    // already refused, so the limit itself is out. The reach stops at "9000" because the first
    // point found across may lie anywhere from 90000 to 90001.
    for (const Side& side : std::vector<Side>{{{89989, 0, 0}, {89991, 0, 0}, "x = 9000"},
                                              {{-89999, 0, 0}, {-90001, 0, 0}, "x = -9000"},
                                              {{0, 89989, 0}, {0, 89991, 0}, "y = 9000"},
                                              {{0, -89999, 0}, {0, -90001, 0}, "y = -9000"},
                                              {{0, 0, 89999}, {0, 0, 90000}, "z = 90000"},
                                              {{0, 0, -89999}, {0, 0, -90001}, "z = -90001"}}) {
        std::string part;
        for (const std::string& entity : entities_at(side.inside)) part += entity;
        // All six go into one part here, as none should stop the run.
        zone.prepare(part);
        EXPECT_EQ(registered().size(), 6) << side.reach;
        // One at a time, since the run stops at the first refusal. Each starts on a new base,
        // which is why it is always surface 10.
        for (const std::string& entity : entities_at(side.across)) {
            const std::string refusal = zone.refuse(entity, 0);
            EXPECT_THAT(refusal, HasSubstr("Surface 10 reaches " + side.reach)) << entity;
            EXPECT_THAT(refusal, HasSubstr(limit)) << entity;
        }
    }

    // At the scale of a unit record, and in a limit curve.
    const std::string just_over = polyline_text({{0, 0, 0}, {90.001, 0, 0}});
    // 90.001 is well inside the limit as written; only the scale of 1000 takes it to 90001.
    EXPECT_THAT(zone.refuse(unit_text(1000) + face_text({{0, 0, 0}, {90.001, 0, 0}, {0, 1, 0}}), 0),
                HasSubstr("Surface 10 reaches x = 90001" + limit));
    // The patch at the origin takes number 10, which leaves 11 for the limit curve.
    zone.prepare(entities_at({})[0]);
    write_file(zone.zone("domaine.dat"), unit_text(1000) + just_over);
    // Removed by hand, because the calls that start anew would also write surface.dat over.
    kit::remove(zone.zone("zone.inf"));
    kit::remove(zone.zone("basepart.bas"));
    const Outcome outcome = zone.run("surfprep");
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_THAT(outcome.out, HasSubstr("Limit curve 11 reaches x = 90001" + limit));
    // The exit code was 0, so the marker is what shows the failure.
    EXPECT_TRUE(zone.has_run_marker());
}

// 1000 is the largest unit accepted, and the limit of 90000 mm applies after scaling. A known
// surface that reached 90 in any coordinate would therefore fail here.
TEST(Run, TakesEveryTypeAtTheLargestScale) {
    const Zone zone;
    for (const KnownSurface& known : known_surfaces()) {
        const Trimming trimming = known.can_be_trimmed() ? Trimming::with_hole : Trimming::none;
        zone.prepare(unit_text(1000) + known.text(trimming));
        EXPECT_EQ(registered().size(), 1) << known.name;
    }
}

TEST(Run, NeverEndsWellWhenAResultCannotBeWritten) {
    const Zone zone;
    std::string part;
    for (const KnownSurface& known : known_surfaces()) part += known.text(Trimming::with_hole);
    zone.prepare(part);
    for (const char* name : {"visu.new", "surface.res", "nurbs.res", "nurbs.dat", "miss.res",
                             "fplan.res", "stab.res", "revreg.res", "revreg.rst"}) {
        // Taken from the files of a complete run. The limit of one byte less lets almost
        // everything through, so the failure comes at the very end of the file, where an unchecked
        // last write would be missed.
        const auto size = std::ssize(read_file(zone.tmp(name)));
        EXPECT_EQ(zone.run("surfprep", {.file_size_limit = size - 1}).exit_code, 2) << name;
        EXPECT_TRUE(zone.has_run_marker());
        kit::remove(zone.tmp("erreur.tmp"));
        // Puts complete files back, since the next round takes its size from them.
        zone.prepare(part);
    }
}

}  // namespace
}  // namespace fravel::surfprep
