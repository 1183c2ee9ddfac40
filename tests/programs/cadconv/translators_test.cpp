// Each translator on a small file of a known shape, and what is its own.
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "foundation/space/box.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"
#include "programs/cadconv/translators/border_pieces.hpp"
#include "tests/kit/files.hpp"
#include "tests/programs/cadconv/conversion.hpp"

namespace fravel::cadconv {
namespace {

using kit::Outcome;
using kit::read_file;
using platform::format_text;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Bound for the geometric checks. Models are read back from the decimal text the translators
// write, so shapes are compared by distance, whereas whole output files are compared with their
// expected text exactly.
constexpr double tolerance = 1e-4;

// Samples the entity on a grid of 15 parameter pairs, both ends of each range included. The
// callback returns how far a point misses the ideal shape and must give zero for a perfect hit;
// curves go through the same grid and their callbacks ignore v.
template <class Miss>
void expect_everywhere(const Entity& entity, Miss miss) {
    // The inner values are unevenly spaced, so a shape whose parameter runs backwards or at
    // another speed does not match by symmetry.
    for (const double u : {0.0, 0.2, 0.5, 0.85, 1.0}) {
        for (const double v : {0.0, 0.3, 1.0}) {
            EXPECT_NEAR(miss(entity.at(u, v), u, v), 0, tolerance) << "at " << u << ", " << v;
        }
    }
}

/// z = x y / 100, with u along x.
void expect_saddle(const Entity& entity, Vec2d size = {20, 10}) {
    // The point is tied to its parameters as well as to the surface: with the default size, u =
    // 0.5 and v = 0.3 must give (10, 3, 0.3). Swapped or reversed directions therefore fail too.
    expect_everywhere(entity, [&](Vec3d point, double u, double v) {
        const Vec2d plan(u * size.x, v * size.y);
        return distance(point, Vec3d(plan, plan.x * plan.y / 100));
    });
}

/// A quarter of radius 10 from the x axis to the y axis, with v along z.
void expect_cylinder(const Entity& entity, double height) {
    // Only the distance from the axis and the height are measured here, because a rational arc
    // does not run evenly with u. With a height of 0 the term in v vanishes, so the same check
    // serves for a plain arc.
    expect_everywhere(entity, [&](Vec3d point, double, double v) {
        return std::hypot(length(point.xy()) - 10, point.z - v * height);
    });
    // The samples above would accept any part of the circle, so the two ends fix which quarter it
    // is and which way u runs.
    EXPECT_LT(distance(entity.at(0, 0), Vec3d(10, 0, 0)), tolerance);
    EXPECT_LT(distance(entity.at(1, 0), Vec3d(0, 10, 0)), tolerance);
}

/// y = x x, from -10 to 10.
void expect_parabola(const Entity& entity, double z = 0) {
    // The parameter must run evenly along x: t = 0.2 gives x = -6 and y = 36.
    expect_everywhere(entity, [&](Vec3d point, double t, double) {
        const double x = 20 * t - 10;
        return distance(point, Vec3d(x, x * x, z));
    });
}

// Gives the type codes in file order, so one comparison checks which entities were written, how
// many there are and how they are arranged.
std::vector<int> types_in(const std::string& name) {
    std::vector<int> types;
    for (const Entity& entity : read_entities(name)) types.push_back(code_of(entity.header.type));
    return types;
}

// A count of zero gives an empty string. The tests use it for long inputs and for prompts that are
// asked again after a refused answer.
std::string repeated(std::string_view text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

using Spac = Conversion;

// The answers 3 and x are refused and the empty line takes the default 1, which is why the surface
// question appears three times. The 1 then turns curves on against their default of 2, and the
// name that cannot be opened makes the program ask for the input again.
TEST_F(Spac, ConvertsPatchesAndCurvesThroughItsDialogue) {
    const Outcome outcome =
        convert("spc", data_file("saddle.spa"), "3\nx\n\n1\nmissing\nin\nout\n");

    // The dialogue is compared as a whole, blanks and cursor movements included, because the
    // running counts are redrawn in place by moving the cursor up before each new value.
    const std::string surfaces = " Traitement des surfaces : (1:oui,2:non)(1)? ";
    const std::string patch = "  Nombre de carreaux dans ce fichier :      1\n";
    const std::string curves = "  Nombre de courbes dans ce fichier :      ";
    EXPECT_EQ(outcome.out, " \n Interface SPAC -> FRAVEL.\n" + repeated(surfaces, 3) +
                               " Traitement des courbes : (1:oui,2:non)(2)? "
                               " Nom du fichier SPAC :  Nom du fichier SPAC : "
                               " Nom du fichier au format FRAVEL : " +
                               patch + cursor_up + curves + "1\n" + cursor_up + curves + "2\n" +
                               cursor_up + patch + curves + "2\n");
    EXPECT_EQ(read_file("out"), data_file("spac.expected"));

    const std::vector<Entity> model = read_entities("out");
    ASSERT_EQ(model.size(), 3U);
    expect_saddle(model[0]);
    // Both coordinates are binary fractions, so exact equality is fair here.
    EXPECT_EQ(model[1].at(0.5, 0), Vec3d(0.25, 0.5, 0));
    // The large negative height tests a coordinate that needs many columns. It ends in .5 and so
    // is held exactly even in single precision, which keeps the usual tolerance usable.
    expect_parabola(model[2], -125000.5);
}

// With two empty answers surfaces are on and curves off, yet the curve in the parameter plane
// (code 6) still follows its patch (code 2). The second run reverses both answers on the same
// input, and only the space curve (code 1) is left.
TEST_F(Spac, CurvesInUvGoWithTheSurfaces) {
    convert("spc", data_file("saddle.spa"), "\n\nin\nout\n");
    EXPECT_THAT(types_in("out"), ElementsAre(2, 6));
    run("spc", "2\n1\nin\nout\n");
    EXPECT_THAT(types_in("out"), ElementsAre(1));
}

TEST_F(Spac, CountsAreNeitherCutNorRunTogether) {
    // A count of 1000 fills four columns and must still be parted from the 2 before it; run
    // together, the header would begin with 21000.
    convert("spc", "S,POLES= 1000 2\n" + repeated("1 2 3\n4 5 6\nFIN\n", 1000), "\n\nin\nout\n");
    EXPECT_THAT(read_file("out"), StartsWith("   2 1000   1     0.000  *\n"));
    // A header and 120 poles make 121 lines, so a count cut to fewer digits would show at once.
    convert("spc", "C,POLES=  120\n" + repeated("1 2 3\n", 120) + "FIN\n", "\n1\nin\nout\n");
    EXPECT_EQ(kit::lines_of(read_file("out")).size(), 121U);
    // No blank stands between the count and the next keyword, so the number has to end at the
    // first character that is not a digit.
    convert("spc", "C,POLES=   2DEGRE=1\n1 2 3\n4 5 6\nFIN\n", "\n1\nin\nout\n");
    EXPECT_THAT(read_file("out"), StartsWith("   2   0   1"));
}

using Unisurf = Conversion;

// Both kinds are switched on, so the six entities are two patches, their two restrictions and two
// curves. The first input name cannot be opened and is asked for again.
TEST_F(Unisurf, ConvertsPatchesRestrictionsAndCurves) {
    const Outcome outcome = convert("uni", data_file("saddle.uni"), "1\n1\nmissing\nin\nout\n");

    EXPECT_THAT(outcome.out, StartsWith(" \n Interface UNISURF -> FRAVEL.\n"));
    EXPECT_THAT(outcome.out, HasSubstr(" Nom du fichier unisurf :  ??? missing ???\n"
                                       " Nom du fichier unisurf : "
                                       " Nom du fichier au format fravel : "));
    EXPECT_THAT(outcome.out, EndsWith("  Nombre de carreaux dans ce fichier :      2\n"
                                      "  Nombre de courbes dans ce fichier :      2\n"));
    EXPECT_EQ(read_file("out"), data_file("unisurf.expected"));

    const std::vector<Entity> model = read_entities("out");
    ASSERT_EQ(model.size(), 6U);
    expect_saddle(model[0]);
    // The comparison is exact on purpose: all twelve decimals must survive being written and read
    // back.
    EXPECT_EQ(model[1].at(0, 0).z, 5.123456789012);
    EXPECT_THAT(model[2].points, ElementsAre(Vec3(0, 0, 0), Vec3(1, -0.5, 0), Vec3(0, 1, 0)));
    EXPECT_THAT(model[5].points, ElementsAre(Vec3(1, 2, 3), Vec3(4, 5, 6)));
}

// Default answers leave out the two curves, so four of the six entities remain. Setting the first
// restriction's count of 3 points to 0 ends the list there, and the restriction after it is
// dropped as well, which leaves the two patches.
TEST_F(Unisurf, RestrictionsEndAtACountOfZeroAndGoWithTheSurfaces) {
    convert("uni", data_file("saddle.uni"), "\n\nin\nout\n");
    EXPECT_EQ(read_entities("out").size(), 4U);
    convert("uni", replaced(data_file("saddle.uni"), "\n  3,", "\n  0,"), "\n\nin\nout\n");
    EXPECT_EQ(read_entities("out").size(), 2U);
}

TEST_F(Unisurf, ReadsLongCountsAndLongLinesWhole) {
    // The 70 blanks push the point past column 80: the last number begins in column 78, so a
    // reader that stopped at 80 would take 1234.5 for 123.
    const std::string point = std::string(70, ' ') + "(1.,2.,1234.5)\n";
    // The three digits of the count must be read whole too, and all 123 points must follow the
    // header.
    convert("uni", ":L/123,\n" + repeated(point, 123), "2\n1\nin\nout\n");
    EXPECT_EQ(read_file("out"), " 123   1  22     0.000  *\n" +
                                    repeated("     1.000000     2.000000  1234.500000\n", 123));
}

using MisslerSpac = Conversion;

/// A flat patch of 30 by 30 whose first pole lies at `corner`.
std::string flat_patch(Vec3d corner) {
    std::string text = "S,POLES= 4 4\n";
    // Poles run along x within a row, each row closes with FIN, and the rows advance along y. The
    // spacing of 10 makes the far edge lie 30 from the corner, so patches whose corners differ by
    // 30 share an edge.
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            text += format_text("%f %f %f\n", corner.x + 10 * i, corner.y + 10 * j, corner.z);
        }
        text += "FIN\n";
    }
    return text;
}

// The two patches of the input must come out as one saddle of 60 by 30, with the parameters
// running evenly across the seam. The dialogue shows the patch count first and the smaller surface
// count after the joining.
TEST_F(MisslerSpac, JoinsPatchesIntoOneSurface) {
    const Outcome outcome = convert("miss", data_file("saddle_patches.spa"), "missing\nin\nout\n");

    EXPECT_EQ(outcome.out,
              " \n Interface MISS -> FRAVEL \n Nom du fichier SPAC :  Nom du fichier SPAC : "
              " Nombre de carreaux dans ce fichier :      2\n   \n"
              " Nom du fichier resultat au format FRAVEL :    \n"
              "  Reconstitution des surfaces en cours ...      \n   \n"
              " Nombre de surfaces dans ce fichier :      1     2     1\n" +
                  cursor_up + " Nombre de surfaces dans ce fichier :      1\n");
    EXPECT_EQ(read_file("out"), data_file("missler_spac.expected"));
    expect_saddle(read_entities("out").at(0), {60, 30});
    // The intermediate patch file is still in the scratch folder after the run, and the start of
    // its binary layout is pinned here.
    EXPECT_THAT(read_file(scratch.tmp("misstemp.res")),
                StartsWith(kit::bytes_of(35, 0, 0, 0, 4, 4, 1, 0.0F)));
}

// The longest input comes first: what it leaves in the patch file must not reach the others.
TEST_F(MisslerSpac, FindsTheLargestWholeGrids) {
    // Corners are listed in input order. The string gives the number of patches along x and y of
    // each resulting surface, in output order, with a blank after each.
    struct Case {
        std::vector<Vec3d> corners;
        std::string grids;
    };
    // Five patches in an L give the full row of three and then the two left above it. Gaps of
    // 0.009 in height or in plan still join while 0.011 does not, so the joining tolerance lies
    // between them. An input without patches succeeds and writes no entity.
    const std::vector<Case> cases{
        {{{0, 0, 0}, {30, 0, 0}, {0, 30, 0}, {30, 30, 0}, {0, 60, 0}, {30, 60, 0}}, "2x3 "},
        {{{0, 0, 0}, {30, 0, 0}, {60, 0, 0}, {0, 30, 0}, {30, 30, 0}}, "3x1 2x1 "},
        {{{0, 0, 0}, {30, 0, 0.009}, {0, 30.009, 0}, {30, 30, 0}}, "2x2 "},
        {{{0, 0, 0}, {30, 0, 0.011}}, "1x1 1x1 "},
        {{{0, 0, 0}, {0, 30, 0}}, "1x2 "},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // All cases run in the same scratch folder, so each one meets the intermediate file of the
        // case before it.
        std::string text;
        for (const Vec3d corner : c.corners) text += flat_patch(corner);
        EXPECT_EQ(convert("miss", text, "in\nout\n").exit_code, 0);

        std::string grids;
        // For a joined surface the header counts patches, not poles: two by three patches read
        // back as 2x3.
        for (const Entity& grid : read_entities("out")) {
            grids += format_text("%dx%d ", grid.header.nu, grid.header.nv);
        }
        EXPECT_EQ(grids, c.grids);
    }
}

using Eureka = Conversion;

// The answers are, in order, a name that does not exist, the input without its extension, an empty
// line for the default output name, an entity kind that is refused, and an empty line for
// surfaces.
TEST_F(Eureka, ConvertsSurfacesWithTheirLimits) {
    kit::write_file("part.rd", data_file("cylinder.rd"));
    // This creates a folder called part next to part.rd. The answer part must pass over the folder
    // and find the file with the extension added.
    kit::write_file("part/a folder is no input", "");
    const Outcome outcome = run("eka", "missing\npart\n\nx\n\n");

    const std::string input = " Nom du fichier ASCII d'Eureka [quit] : ";
    const std::string reading = " \x1b[2A Lecture de la surface :     1\n";
    // Each line of the closing summary pairs the number converted with the number met, so an
    // entity that was given up shows as a difference between the two.
    EXPECT_EQ(outcome.out,
              " \n         Interface EUREKA --> Fravel   (V1.9)\n"
              "         --------------------------- \n \n \n" +
                  input + " Fichier non trouve : missing\n" + input +
                  " Nom du fichier resultat [part.frv] :" +
                  repeated(" Type d'entites a traiter Surface, Courbes [S] : ", 2) +
                  " \n \n \n \n" + reading + "2 3 0 2 0 0 1 RSURF\n" + reading +
                  "3 0 2 REG\n \n \n Transformation terminee : \n part.rd --> part.frv\n \n \n"
                  " Traitement des RSURF    :     1 /     1\n"
                  " Traitement des Beziers  :     1 /     1\n"
                  " Traitement des Bsurface :     0 /     0\n \n \n");
    EXPECT_EQ(read_file("part.frv"), data_file("eureka_surfaces.expected"));

    const std::vector<Entity> model = read_entities("part.frv");
    ASSERT_EQ(model.size(), 10U);
    expect_cylinder(model[0], 20);
    EXPECT_EQ(model[1].at(1, 0), Vec3d(0.5, 0, 0));
    EXPECT_LT(distance(model[2].at(0.5, 0), Vec3d(0.5, 0.5, 0)), tolerance);
    expect_saddle(model[5]);
}

// The lower-case c is accepted as the answer for curves. The first curve is checked as a cylinder
// of no height, that is, as the quarter circle itself.
TEST_F(Eureka, ConvertsCurves) {
    const Outcome outcome = convert("eka", data_file("cylinder.rd"), "in\nout\nc\n");

    EXPECT_THAT(outcome.out, HasSubstr(" Traitement des RCURV    :     2 /     2\n"));
    EXPECT_EQ(read_file("out"), data_file("eureka_curves.expected"));
    const std::vector<Entity> model = read_entities("out");
    ASSERT_EQ(model.size(), 2U);
    expect_cylinder(model[0], 0);
    EXPECT_EQ(model[1].at(0.5, 0), Vec3d(2.5, 3.5, 4.5));
}

// The input is a patch, a surface too large for the tables, that surface's limits, then a second
// patch with limits of its own. The first limits must be dropped with their surface rather than
// fall to a neighbouring patch.
TEST_F(Eureka, TheLimitsOfAnAbandonedSurfaceTrimNoOther) {
    const std::string patch = "2 0 2 REG;\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n";
    const std::string limits = "1 0 0 1 0 PLIMREG\n4\n0 0 1 0 1 1 0 0\n";
    // Each case overflows one table. The first two report 1001, the first entry past the maximum,
    // although 1005 were asked for; the third reports the full product, 101 times 100.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"2 1005 0 3 0 0 1 RSURF\n0\n0\n", "  Tableau tu : maxi :  1000  atteint :  1001\n"},
        {"1005 2 0 1 0 0 3 RSURF\n0\n0\n", "  Tableau tv : maxi :  1000  atteint :  1001\n"},
        {"101 100 0 99 0 0 100 RSURF\n0\n0\n3\n", " npol maxi :  10000  atteint :  10100\n"},
    };
    for (const auto& [too_large, message] : cases) {
        const std::string text = patch + too_large + "1 2 3\n" + limits + patch + limits;
        const Outcome outcome = convert("eka", text, "in\nout\n\n");
        EXPECT_THAT(outcome.out, HasSubstr(message));
        // The large surface counts as met but not as converted.
        EXPECT_THAT(outcome.out, HasSubstr("RSURF    :     0 /     1\n"));
        // The two patches (code 2) stand next to each other, so no limits follow the first; those
        // after the second are its own.
        EXPECT_THAT(types_in("out"), ElementsAre(2, 2, 6, 6, 6, 6, 9));
    }
}

// The folder name holds a dot and the file name does not. The extension must be added to the file
// name, not put in place of everything after the folder's dot.
TEST_F(Eureka, TheDefaultOutputLiesBesideTheInput) {
    kit::write_file("model.v2/part", "");
    run("eka", "model.v2/part\n\n\n");
    EXPECT_TRUE(kit::exists("model.v2/part.frv"));
    // An empty first answer takes the default, quit, so the program ends without asking anything
    // more.
    EXPECT_THAT(run("eka", "\n").out, EndsWith("[quit] : "));
}

using Fiat = Conversion;

// Layer 0 selects all layers. The answer 2 is neither yes nor no, so the first question is asked
// twice; the five answers of 1 after it then switch on every kind of record.
TEST_F(Fiat, ConvertsEveryKindOfRecord) {
    const Outcome outcome =
        convert("fia", data_file("cylinder.neu"), "in\nout\n0\n2\n1\n1\n1\n1\n1\n");

    EXPECT_THAT(outcome.out,
                EndsWith(" Nome file input :\n Nome file output:\n LAYER (0=Tutti) :\n"
                         " Trascodifica BEZSUP (0=NO  1=SI)\n Trascodifica BEZSUP (0=NO  1=SI)\n"
                         " Trascodifica BEZCRV (0=NO  1=SI)\n Trascodifica NURSUP (0=NO  1=SI)\n"
                         " Trascodifica NSPLIN (0=NO  1=SI)\n Trascodifica TSURFA (0=NO  1=SI)\n"
                         " BEZSUP  3 2  LAYER= 5\n BEZCRV  3  LAYER= 3\n NURSUP  1 2  LAYER= 3\n"
                         " NSPLIN  2  LAYER= 5\n TSURFA  0 1  LAYER= 3\n Sup= 1\n"));
    EXPECT_EQ(read_file("out"), data_file("fiat.expected"));

    const std::vector<Entity> model = read_entities("out");
    ASSERT_EQ(model.size(), 6U);
    expect_saddle(model[0]);
    expect_parabola(model[1]);
    expect_cylinder(model[2], 20);
    expect_cylinder(model[3], 0);
    expect_saddle(model[4]);
    EXPECT_EQ(model[5].at(0.25, 0), Vec3d(0.75, 0.25, 0));
}

// On layer 5 only the BEZSUP and the NSPLIN records remain. On layer 3 the answers refuse NURSUP
// and TSURFA, and NSPLIN is accepted but lies on the other layer, so the BEZCRV is the only one
// left.
TEST_F(Fiat, FiltersByLayerAndByKind) {
    convert("fia", data_file("cylinder.neu"), "in\nout\n5\n1\n1\n1\n1\n1\n");
    EXPECT_THAT(types_in("out"), ElementsAre(2, 9));
    run("fia", "in\nout\n3\n1\n1\n0\n1\n0\n");
    EXPECT_THAT(types_in("out"), ElementsAre(1));
}

// The third number of the record is changed from 1 to -1. The curve must still be a quarter
// circle, which three poles give only if their weights are applied.
TEST_F(Fiat, WeightsCountUnderAnyFlagButZero) {
    const std::string text = replaced(data_file("cylinder.neu"), "NSPLIN/2,3,1", "NSPLIN/2,3,-1");
    convert("fia", text, "in\nout\n0\n0\n0\n0\n1\n0\n");
    expect_cylinder(read_entities("out").at(0), 0);
}

TEST_F(Fiat, ALoopInSpaceMayHoldAnEmptyCurve) {
    // The loop's curve count rises from 1 to 2 and a curve without points is put in front of the
    // real one. The output must not change at all, so the empty curve leaves no trace.
    const std::string text =
        replaced(data_file("cylinder.neu"), "9 9\n1 0\n", "9 9\n2 0\n0 0 0\n0\n");
    EXPECT_EQ(convert("fia", text, "in\nout\n0\n1\n1\n1\n1\n1\n").exit_code, 0);
    EXPECT_EQ(read_file("out"), data_file("fiat.expected"));
}

// A missing file ends the dialogue at once with exit code 0, so a caller has to look at the text
// to learn of it. The name is padded with blanks inside the message.
TEST_F(Fiat, StopsAtAMissingInput) {
    const Outcome outcome = run("fia", "missing\n");
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_THAT(outcome.out, EndsWith(" ERRORE!!. FILE missing              inesistente\n"));
}

using Intergraph = Conversion;

// The output name is refused twice: once because its folder does not exist, and once because it
// names the input itself, which must not be overwritten. The default then goes to the current
// folder, not beside the input as with Eureka.
TEST_F(Intergraph, ConvertsSurfacesThroughItsDialogue) {
    kit::write_file("dir/part.lst", data_file("cylinder.lst"));
    const Outcome outcome = run("iga", "missing\ndir/part.lst\nx\n\nno/dir\ndir/part.lst\n\n");

    const std::string input = " Name of the listing file : ";
    const std::string kind = " \n Convert Surfaces or Curves (S/C) [S] : ";
    const std::string output = " \n Name of the output file [part.frv] : ";
    // The closing message shows the input path with the platform's own separator, although the
    // answer was typed with a slash.
    EXPECT_EQ(outcome.out, " B-spline listing translator V2.6\n " + std::string(32, '-') + "\n \n" +
                               input + " Cannot open the file\a\n" + input + kind +
                               " Invalid answer.\a\n" + kind +
                               repeated(output + " Cannot create the file\a\n", 2) + output +
                               " \n Surface number : 1\n \n dir" + platform::path_separator +
                               "part.lst --> part.frv\n Conversion finished.\n");
    EXPECT_EQ(read_file("part.frv"), data_file("intergraph_surfaces.expected"));

    const std::vector<Entity> model = read_entities("part.frv");
    ASSERT_EQ(model.size(), 6U);
    expect_cylinder(model[0], 20);
    EXPECT_EQ(model[5].points.at(2), Vec3(0.5, 0.75, 0));
}

// A whole word in lower case is accepted as the answer C.
TEST_F(Intergraph, ConvertsCurves) {
    convert("iga", data_file("cylinder.lst"), "in\ncurves\nout\n");
    EXPECT_EQ(read_file("out"), data_file("intergraph_curves.expected"));
    expect_parabola(read_entities("out").at(0));
}

// The unchanged listing gives six entities. Without boundaries the surface (code 9) stands alone,
// and with the boundary numbered 0 a single entity of code 2 follows it; in neither case are
// boundary curves of code 6 written.
TEST_F(Intergraph, TheBoundaryIsWrittenOnlyAroundTrims) {
    const std::string listing = data_file("cylinder.lst");
    convert("iga", replaced(listing, "num_boundaries 1", "num_boundaries 0"), "in\n\nout\n");
    EXPECT_THAT(types_in("out"), ElementsAre(9));
    convert("iga", replaced(listing, "boundary 1\n", "boundary 0\n"), "in\n\nout\n");
    EXPECT_THAT(types_in("out"), ElementsAre(9, 2));
}

TEST_F(Intergraph, FatalErrorsKeepTheirTextsAndExitCode) {
    const std::string curve = "BScurve\norder 2\na 0\nb 0\n";
    // Each listing breaks off or goes wrong at a different point of the same curve, so every
    // message names its own place of failure. The last one exceeds the table of 600 by a single
    // entry.
    const std::vector<std::pair<std::string, std::string>> cases{
        {curve, "prchin"},
        {curve + "n 2\n1\n", "prchr"},
        {curve + "n 2\n1\n2\n3\n", "skip(1) - unexpected EOF"},
        {curve + "n 2\n1.x\n", "Bad real number \"1.x\""},
        {curve + "n 2\n\n", "Bad real number \"\""},
        {curve + "n 601\n", "Table poltab overflow, index=601 > max=600"},
    };
    for (const auto& [listing, message] : cases) {
        const Outcome outcome = convert("iga", listing, "in\nC\nout\n");
        // The exit code is 0 even after a fatal error; only the message and the lack of the
        // closing line tell it from a success.
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_THAT(outcome.out, HasSubstr(message));
        EXPECT_THAT(outcome.out, Not(HasSubstr("Conversion finished.")));
    }
}

using MisslerIges = Conversion;

// The repeated surfaces are brought together under their D numbers, which leaves 10 entities of
// the 19 that the plain conversion keeps. Each surviving surface has its running number added to
// its name.
TEST_F(MisslerIges, MergesRepeatedSurfaces) {
    const Outcome outcome = convert("mi2", data_file("repeats.frv"), "missing\nin\nout\n");

    EXPECT_THAT(outcome.out, EndsWith(" Nom du fichier resultat :   \n  step 1\n"
                                      "  recherche des surfaces muliples \n  \n"
                                      " 2 2 2 0.0 * $ D12 selle\n 2 2 2 0.0 * $ D14 selle\n"
                                      "  \n  step 2\n  recherche des surfaces negatives\n  \n"
                                      " 2 2 2 0.0 * $ D12 selle #    1\n recherche negatif\n"
                                      " 2 2 2 0.0 * $ D14 selle #    2\n recherche negatif\n"));
    EXPECT_EQ(read_file("out"), data_file("missler_iges.expected"));

    const std::vector<Entity> model = read_entities("out");
    ASSERT_EQ(model.size(), 10U);
    expect_saddle(model[1]);
    EXPECT_THAT(model[4].points, ElementsAre(Vec3(0.5, 0.1, 0), Vec3(0.9, 0.1, 0)));
    expect_saddle(model[5]);
}

TEST_F(MisslerIges, KeepsRepeatsUnlessAskedAndNeverMergesNamelessSurfaces) {
    convert("mig", data_file("repeats.frv"), "in\nout\n");
    EXPECT_EQ(read_entities("out").size(), 19U);

    // The names a and b carry no D number and stay separate. The two long numbers differ only in
    // their last digit, so they must be compared over their full length. Blanks after a name are
    // dropped before the number is added.
    convert("mi2", "* $ a  \n1\n* $ b\n2\n* $ D1234567890\n3\n* $ D1234567891\n4\n", "in\nout\n");
    EXPECT_EQ(read_file("out"),
              "* $ a #    1\n1\n* $ b #    2\n2\n"
              "* $ D1234567890 #    3\n3\n* $ D1234567891 #    4\n4\n");
}

// The pieces lie on the four sides of the unit square. Ends 0.00005 apart meet, while 0.5 and
// 0.5002 on the left side do not, so that side stays in two parts. Curves inside come first and
// keep all their points; a joined side keeps only its two ends.
TEST(BorderPieces, ThoseThatContinueEachOtherBecomeOneSide) {
    const Polyline inside{{0.2, 0.5}, {0.4, 0.5}, {0.6, 0.5}};
    const std::vector<Polyline> curves{
        {{0, 0}, {0.5, 0}},    {{1, 0.4}, {1, 0.2}, {1, 0}}, {{0, 1}, {0.5, 1}}, inside,
        {{0, 0.5}, {0, 0}},    {{0.50005, 0}, {1, 0}},       {{1, 0.4}, {1, 1}}, {{1, 1}, {0.5, 1}},
        {{0, 1}, {0, 0.5002}},
    };
    EXPECT_THAT(join_border_pieces(curves),
                ElementsAre(inside, Polyline{{0, 0.5}, {0, 0}}, Polyline{{0, 0}, {1, 0}},
                            Polyline{{1, 0}, {1, 1}}, Polyline{{1, 1}, {0, 1}},
                            Polyline{{0, 1}, {0, 0.5002}}));
}

/// Every border piece compared with every later one, as the joining did before it had an index.
std::vector<Polyline> join_border_pieces_plainly(const std::vector<Polyline>& curves) {
    using Piece = std::array<Vec2, 2>;
    // The comparison is strict and not transitive: a chain of near neighbours can drift further
    // than the tolerance, so the order in which pieces are compared affects the result.
    const auto same = [](double a, double b) { return std::abs(a - b) < 0.0001; };
    // Gives the index of the coordinate that varies: 1 for a piece with constant x, otherwise 0. A
    // piece too short to differ in either coordinate counts as running along y.
    const auto along_of = [&](const Piece& piece) { return same(piece[0].x, piece[1].x) ? 1 : 0; };
    // Extends the later piece by this one if both run the same way on the same line and share an
    // end. The shared end is replaced by this piece's other end, so the later piece keeps its
    // direction: (0, 0) to (0.5, 0) turns (0.50005, 0) to (1, 0) into (0, 0) to (1, 0).
    const auto absorb = [&](const Piece& piece, Piece& longer) {
        const int along = along_of(piece);
        if (along_of(longer) != along || !same(piece[0][1 - along], longer[0][1 - along])) {
            return false;
        }
        // The start of the piece is tried before its finish and the first match wins, an order
        // that matters when more than one pair of ends meets.
        for (const int end : {0, 1}) {
            for (Vec2& meeting : longer) {
                if (!same(piece[end][along], meeting[along])) continue;
                meeting = piece[1 - end];
                return true;
            }
        }
        return false;
    };

    // The border is the box round all curves, those inside included, so it has to be complete
    // before any curve is sorted.
    Box2 border;
    for (const Polyline& curve : curves) border.include(box_of(curve));
    // True if the curve is flat in this coordinate and lies at the lowest or highest value of the
    // whole.
    const auto at_an_end = [&](Interval part, Interval whole) {
        return same(part.min, part.max) && (same(part.min, whole.min) || same(part.min, whole.max));
    };
    std::vector<Polyline> result;
    std::vector<Piece> pieces;
    for (const Polyline& curve : curves) {
        const Box2 box = box_of(curve);
        if (at_an_end(box.x, border.x) || at_an_end(box.y, border.y)) {
            // Points between the ends are dropped, because a piece on the border is straight.
            pieces.push_back({curve.front(), curve.back()});
        } else {
            result.push_back(curve);
        }
    }
    // A piece is merged into the first later one that takes it and is then passed over. What has
    // grown is examined again at its own turn, so a single pass suffices, and a piece that no
    // later one takes is final.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::size_t later = i + 1;
        while (later < pieces.size() && !absorb(pieces[i], pieces[later])) ++later;
        if (later == pieces.size()) result.push_back({pieces[i][0], pieces[i][1]});
    }
    return result;
}

// Ends and lines a little less or a little more than the tolerance apart, so that pieces meet,
// nearly meet and meet again after they have grown.
TEST(BorderPieces, TheIndexFindsWhatThePlainSearchFinds) {
    // The seed is fixed so that a failing table can be produced again.
    std::mt19937 dice(7);
    const auto pick = [&](std::initializer_list<float> values) {
        return *std::next(values.begin(), std::uniform_int_distribution<int>(
                                              0, static_cast<int>(values.size()) - 1)(dice));
    };
    // Places are multiples of 0.00007: one step apart is within the tolerance, two steps are not.
    const auto place = [&] { return 0.00007F * std::uniform_int_distribution<int>(0, 8)(dice); };
    // The offsets put some lines on the same side within the tolerance and others, such as
    // -0.00009 and 0.00009, just outside it.
    const auto line = [&] {
        return pick({0, 1}) + pick({-0.00009F, -0.00003F, 0.00004F, 0.00009F});
    };
    for (int table = 0; table < 300; ++table) {
        // The diagonal stretches the border over the whole unit square whatever the dice give, and
        // is itself an inside curve.
        std::vector<Polyline> curves{{{0, 0}, {0.5, 0.5}, {1, 1}}};
        for (int i = 0; i < 40; ++i) {
            Polyline piece{{line(), place()}, {line(), place()}};
            // A shift of 0.00006 still counts as a constant x, while -0.00015 does not and makes
            // the piece slant.
            piece.back().x = piece.front().x + pick({0, 0.00006F, -0.00015F});
            // Swapping the coordinates of about half the pieces spreads them over all four sides.
            if (pick({0, 1}) == 1) {
                for (Vec2& end : piece) std::swap(end.x, end.y);
            }
            curves.push_back(piece);
        }
        ASSERT_EQ(join_border_pieces(curves), join_border_pieces_plainly(curves)) << table;
    }
}

using Stl = Conversion;

// Empty names and a file that cannot be opened are asked for again. The unit is not: the answer 2
// is taken as it stands and gives the same output as 0 does in the next test.
TEST_F(Stl, ConvertsAClosedSolid) {
    const Outcome outcome = convert("stl", data_file("tetrahedron.stl"), "\nnone\nin\n\nout\n2\n");

    const std::string input = "Name of the STL file : ";
    EXPECT_EQ(outcome.out, input + input + " Cannot open the file none\n" + input +
                               repeated("Name of the output file :", 2) +
                               " unit 0:mm    inch:1  (0/1):  Nb triangles = 4\n");
    EXPECT_EQ(read_file("out"), data_file("stl.expected"));

    const std::vector<Entity> model = read_entities("out");
    double volume = 0;
    // The first entity opens the group; after it each face takes two, its normal and then its
    // contour, which is why the index moves by 2.
    for (std::size_t face = 1; face + 1 < model.size(); face += 2) {
        const Polyline3& contour = model[face + 1].points;
        ASSERT_EQ(contour.size(), 4U);
        EXPECT_EQ(contour.front(), contour.back());
        // Half the cross product has the area as its length and a direction set by the order of
        // the corners, so comparing it with the stored normal checks that order too.
        const Vec3d area = cross(contour[1] - contour[0], contour[2] - contour[0]) / 2;
        EXPECT_LT(distance(area / length(area), model[face].points[0]), tolerance);
        // Each face adds the signed volume of the pyramid from the origin. For a closed solid with
        // outward normals these sum to its volume, here 1000; one reversed face would spoil the
        // total.
        volume += dot(area, contour[0]) / 3;
    }
    EXPECT_NEAR(volume, 10 * 20 * 30 / 6.0, tolerance);
}

TEST_F(Stl, ReadsWhatExportersWrite) {
    const std::string plain = data_file("tetrahedron.stl");
    std::string shouted;
    for (const char c : plain) {
        // Upper case, tabs for blanks and carriage returns all at once: none of them may change
        // the result.
        shouted += c == '\n' ? "\r\n" : c == ' ' ? "\t" : std::string(1, platform::to_upper(c));
    }
    // Besides number formats and spacing, these cover a second solid whose name holds numbers,
    // which must not be read as coordinates, a last line without a line end, a missing last line,
    // and text after the end.
    const std::vector<std::string> variants{
        shouted,
        replaced(plain, "vertex 0 20 0", "vertex 0.0e+000 +2.000000E+01 0.e0"),
        replaced(plain, "vertex 0 20 0", "vertex 0" + std::string(66, ' ') + "20 0"),
        replaced(plain, "endfacet\n", "endfacet\nendsolid 1 2 3\n\nsolid 4 5 6\n"),
        "\n" + replaced(plain, "    endloop", "\n    end loop"),
        replaced(plain, "endsolid tetrahedron\n", "endsolid"),
        replaced(plain, "endsolid tetrahedron\n", "\n"),
        plain + "4 triangles in all\n",
    };
    for (const std::string& text : variants) {
        const Outcome outcome = convert("stl", text, "in\nout\n0\n");
        EXPECT_EQ(outcome.exit_code, 0) << text;
        // Only the variant without its closing line ends in an empty line, so the warning must
        // appear for that one and for no other.
        EXPECT_EQ(outcome.err.find("may be cut off") != std::string::npos, text.ends_with("\n\n"));
        EXPECT_EQ(read_file("out"), data_file("stl.expected")) << text;
    }
}

// With inches the file opens with an entity of code 100 that holds 25.4, the millimetres in an
// inch. The 102 faces then need two groups, one of 101 and one of a single face.
TEST_F(Stl, GroupsHold101FacesBehindTheUnit) {
    const std::string facet =
        "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
        "endloop\nendfacet\n";
    convert("stl", "solid\n" + repeated(facet, 102) + "endsolid\n", "in\nout\n1\n");

    std::vector<int> expected{100};
    for (const int faces : {101, 1}) {
        expected.push_back(40);
        // Each group opens with code 40 and continues with a normal (10) and a contour (22) for
        // each face.
        for (int i = 0; i < faces; ++i) expected.insert(expected.end(), {10, 22});
    }
    EXPECT_EQ(types_in("out"), expected);
    EXPECT_THAT(read_file("out"), StartsWith("   2   2 100      0.00 *\n 25.4\n"));
}

}  // namespace
}  // namespace fravel::cadconv
