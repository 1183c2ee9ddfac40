/*
 * Writes the inputs of the programs, partly from the mould's closed form and partly from files
 * that earlier programs have left. The CAD file, facet settings, tool and limit pieces can be
 * written at any time. The side files and sweeps need the model, borders and closed limit, and the
 * toolpath needs the passes, so those two functions must wait for the programs before them.
 * Dimensions and tolerances come from shared constants, which keeps the inputs in line with the
 * checks.
 */
#include "examples/inputs.hpp"

#include <numbers>

#include "examples/job.hpp"
#include "examples/mould.hpp"
#include "platform/io/text.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/model_files.hpp"
#include "tests/kit/surface_base.hpp"
#include "tests/kit/surface_text.hpp"
#include "tests/kit/sweeps.hpp"
#include "tests/kit/tagged_files.hpp"
#include "tests/kit/tool_files.hpp"
#include "tests/kit/toolpaths.hpp"

namespace fravel::example {
namespace {

using platform::format_text;

// The heading gives nv before nu, while the poles run along u first.
std::string spac_text(const Face& face) {
    std::string text = format_text("S,POLES= %d %d\n", face.patch.nv, face.patch.nu);
    for (int i = 0; const Vec3d pole : face.patch.poles) {
        text += format_text(" %.5f %.5f %.5f\n", pole.x, pole.y, pole.z);
        // A row ends after nu poles: for the 4 by 4 core that is after poles 4, 8, 12 and 16.
        if (++i % face.patch.nu == 0) text += "FIN LIGNE\n";
    }
    for (const std::vector<Vec2d>& curve : face.limits) {
        text += format_text("CUV,POLES= %d\n", curve.size());
        for (const Vec2d pole : curve) text += format_text(" %.5f %.5f\n", pole.x, pole.y);
        text += "FIN\n";
    }
    return text;
}

void write_tool() {
    constexpr double safe_and_colliding = 4;
    // Pairs of a parameter's number and its value. The checks use the same constants, so a literal
    // here would let the two drift apart.
    const kit::ToolParameters parameters = {{2, toolpath_number},
                                            {3, corner_radius},
                                            {4, cutter_radius},
                                            {7, pass_step},
                                            {91, holder_tolerance},
                                            {92, holder_clearance},
                                            {93, cutter_length},
                                            {96, safe_and_colliding},
                                            {110, 0},   // Rebuild the corners.
                                            {112, 1}};  // As many passes as there is room for.
    // The same list goes to the zone and to the temporary directory, so the two copies cannot
    // disagree.
    kit::write_tool_parameters(file("$FRVZONE/outil1.par"), parameters);
    kit::write_tool_parameters(file("$TMP/outil.par"), parameters);
    kit::write_tool_frame(file("$FRVZONE/outil1.mul"));
}

/// As a user might pick them: out of order, the sides backwards, one twice and one left out.
std::string limit_pieces() {
    constexpr double quarter = std::numbers::pi / 2;
    const auto [x, y] = limit_centres;
    // The centres go anticlockwise from the upper right, in step with the angles: arc 0 turns from
    // 0 to 90 degrees about the first centre, arc 1 from 90 to 180 about the second.
    const kit::Polygon centres = {{x.max, y.max}, {x.min, y.max}, {x.min, y.min}, {x.max, y.min}};
    const auto corner = [&](int i) {
        // The remainder lets corner(4) stand for the corner after the last. Its angles are a full
        // turn on, which gives the same points as corner 0.
        return kit::Arc{
            {centres[i % 4], parting_height}, limit_radius, i * quarter, (i + 1) * quarter};
    };
    std::string text;
    for (const int i : {2, 0, 3, 1}) text += kit::arc_text(corner(i));
    // Side i joins the end of arc i to the start of arc i + 1, and is written from the far end
    // back. Here side 0 at the top comes twice and side 1 on the left is missing.
    for (const int i : {3, 0, 2, 0}) {
        const double angle = corner(i).to;
        text += kit::polyline_text({corner(i + 1).at(angle), corner(i).at(angle)});
    }
    return text;
}

}  // namespace

void write_cad_file() {
    std::string text = "PIECE MOULD\n";
    for (const Face& face : faces()) text += spac_text(face);
    kit::write_file(file("$FRVZONE/mould.spa"), text);
    kit::write_file(file("$TMP/frvitf.spc"), "");
}

void write_facet_settings() {
    // Coarse, for a small picture.
    kit::write_file(file("$FRVZONE/facet.tmp"), "0.3\n0.5\n");
}

void write_limit_curve() {
    write_tool();
    kit::write_file(file("$TMP/courbe.frv"), limit_pieces());
    // The file is empty, so it can tell a program something only by being there.
    kit::write_file(file("$TMP/ferme.oui"), "");
}

// The sweeps follow the chain that edgechain wrote and not the ideal outline, so its small errors
// carry on as in real use. Without any chain, at(0) throws.
void write_part_and_sweeps() {
    kit::write_side_files(kit::read_surface_model(file("$TMP/frvsurf.new")),
                          kit::read_borders(file("$TMP/bordusi.new")));
    kit::write_sweeps(file("$FRVZONE"), flat_regions(read_limits().at(0)), sweep_step);
}

void write_toolpath_and_holder() {
    constexpr double safety_height = 40;
    constexpr double holder_length = 40;
    kit::Toolpath toolpath;
    std::vector<kit::CutterLocation>& locations = toolpath.locations;
    // A pass becomes an approach at safety height, a plunge to its start, the cuts, and a retreat.
    // One of 3 points gives 2 + 2 + 1 = 5 locations.
    for (const kit::TaggedGroup& area : kit::read_tagged_groups(file("$TMP/plans.bin"))) {
        for (const Polyline& pass : area.polylines) {
            locations.push_back({{pass.front(), safety_height}, kit::uncut});
            // The plunge is marked uncut, yet read_cuts starts a stretch at such a location, so
            // the first cut still begins at the start of the pass.
            locations.push_back({{pass.front(), area.height}, kit::uncut});
            // The first point is left out because the plunge has already reached it. A pass must
            // have at least one point.
            for (const Vec2 point : std::span(pass).subspan(1)) {
                locations.push_back({{point, area.height}});
            }
            locations.push_back({{pass.back(), safety_height}, kit::uncut});
        }
    }
    kit::write_toolpath(file(whole_toolpath), toolpath);
    kit::write_cylinder_holder(file("$FRVZONE/outil1.hld"), holder_radius, holder_length);
}

}  // namespace fravel::example
