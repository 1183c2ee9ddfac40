/*
 * Runs surfprep in a scratch zone and turns what it leaves there into values that tests can
 * compare. A Zone writes the input, runs the program and checks how it ended. The free functions
 * then read the base and the work files; they take no zone, so they show the state after the
 * latest run and belong after it. The last functions work on the loops of a piece in its
 * parameters, down to the area they enclose.
 */
#include "tests/programs/surfprep/prepared.hpp"

#include <algorithm>

#include "support/base/basesurf.hpp"
#include "surface/handover/nurbs_file.hpp"
#include "surface/handover/patch_file.hpp"
#include "surface/handover/patchwork_file.hpp"
#include "surface/handover/plane_file.hpp"
#include "surface/handover/revolution_file.hpp"
#include "surface/handover/ruled_file.hpp"
#include "tests/kit/display_file.hpp"

namespace fravel::surfprep {

std::string Zone::prepare() const {
    const Outcome outcome = run("surfprep");
    // Both are needed: a run that stops at bad data can still exit with 0, and then only the
    // marker tells.
    EXPECT_TRUE(outcome.exit_code == 0 && !has_run_marker()) << outcome.out << outcome.err;
    return outcome.out;
}

std::string Zone::prepare(const std::string& surfaces) const {
    start_anew(surfaces);
    return prepare();
}

std::string Zone::refuse(const std::string& surfaces, int exit_code) const {
    start_anew(surfaces);
    const Outcome outcome = run("surfprep");
    EXPECT_EQ(outcome.exit_code, exit_code) << outcome.out << outcome.err;
    EXPECT_TRUE(has_run_marker());
    // An earlier run in the same zone may have left this file, so a refused run has to remove it,
    // not just omit it.
    EXPECT_FALSE(exists(tmp("unite.res")));
    return outcome.out + outcome.err;
}

void Zone::set_option(const std::string& name, const std::string& text) const {
    write_file(home("config/" + name), text);
}

std::map<int, std::vector<Polyline3>> Zone::display() const {
    return read_display(tmp("visu.new"));
}

void Zone::start_anew(const std::string& surfaces) const {
    for (const std::string& name : {zone("basepart.bas"), zone("zone.inf"), tmp("erreur.tmp")}) {
        kit::remove(name);
    }
    write_file(zone("surface.dat"), surfaces);
}

std::vector<support::EntityRecord> registered() {
    support::SurfaceBase base;
    std::vector<support::EntityRecord> entities;
    // An empty base has no last record, and the 0 then keeps the loop from starting.
    for (int record = first_entity_record; record <= base.last_record().value_or(0); ++record) {
        entities.push_back(*base.gblirec(record));
    }
    return entities;
}

void for_each_piece(const PieceVisitor& visit) {
    // One surface serves all pieces and is loaded over by the next, so a visitor must take what it
    // needs during its call.
    CurrentSurface surface;
    const auto visit_all = [&](auto reader) {
        while (const std::optional<SurfacePiece> piece = reader.next(surface)) {
            const surface::SurfaceAttributes& given = piece->attributes;
            surface.fixech(given.scale);
            // The offset is filled in before its side is chosen, and the visitor comes last, when
            // the surface is complete.
            surface.offset() = {given.offset, given.reference, piece->box, piece->box.centre()};
            surface.choose_offset_side();
            visit(*piece, surface);
        }
    };
    // This order is the order of pieces(), whatever the order of the entities in the input.
    visit_all(surface::PatchReader());
    visit_all(surface::NurbsReader());
    visit_all(surface::RevolutionReader());
    visit_all(surface::PatchworkReader());
    visit_all(surface::RuledReader());
}

std::vector<SurfacePiece> pieces() {
    std::vector<SurfacePiece> all;
    for_each_piece([&all](const SurfacePiece& piece, CurrentSurface&) { all.push_back(piece); });
    return all;
}

std::vector<Polyline3> plane_contours() {
    std::vector<Polyline3> contours;
    surface::PlaneReader reader = surface::PlaneReader::open().value();
    // Contours of all entities go into one list; where one entity ends is not kept.
    while (reader.next_entity()) {
        while (const auto contour = reader.next_contour()) {
            contours.emplace_back(contour->points.begin(), contour->points.end());
        }
    }
    return contours;
}

Loops loops_of(const Polyline& entries) {
    Loops loops(1);
    for (const Vec2 entry : entries) {
        if (is_separator(entry)) {
            loops.emplace_back();
        } else {
            loops.back().push_back(entry);
        }
    }
    // Separators at the start, at the end or in a row leave empty loops, which are dropped.
    std::erase(loops, std::vector<Vec2d>());
    return loops;
}

Loops limits_of(const SurfacePiece& piece) {
    const auto& [u, v] = piece.box;
    if (piece.is_trimmed()) return loops_of(piece.trim);
    return {uv_rectangle({u.start, v.start}, {u.end, v.end})};
}

// Cuts the plane into vertical slabs at each distinct x. For a square of side 4 with a hole from 1
// to 3 both ways, the middle slab has the heights 0, 1, 3 and 4 and adds (1 + 1) * 2 = 4; the
// outer slabs add 4 each, 12 in all. Loops must repeat their first point, as no closing side is
// added.
double enclosed_area(const Loops& loops) {
    std::vector<double> xs;
    for (const std::vector<Vec2d>& loop : loops) {
        for (const Vec2d point : loop) xs.push_back(point.x);
    }
    std::ranges::sort(xs);
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    // Between two neighbouring corners the region is a set of trapezoids.
    std::vector<std::vector<double>> heights(xs.size());
    for (const std::vector<Vec2d>& loop : loops) {
        for (std::size_t i = 1; i < loop.size(); ++i) {
            const auto [a, b] = std::ranges::minmax(loop[i - 1], loop[i], {}, &Vec2d::x);
            // Every corner's x is in the list, so the search lands on a.x itself and x[1] exists
            // below b.x. A vertical side spans no slab and adds nothing.
            for (auto x = std::ranges::lower_bound(xs, a.x); *x < b.x; ++x) {
                const double middle = (x[0] + x[1]) / 2;
                // The height at the middle of the slab times its width is the exact area under a
                // straight side.
                heights[x - xs.begin()].push_back(lerp(a, b, (middle - a.x) / (b.x - a.x)).y);
            }
        }
    }
    double area = 0;
    for (std::size_t slab = 0; slab + 1 < xs.size(); ++slab) {
        std::vector<double>& ys = heights[slab];
        // Closed loops cross a slab an even number of times, so an odd count means a gap.
        EXPECT_EQ(ys.size() % 2, 0) << "open at " << xs[slab];
        std::ranges::sort(ys);
        for (std::size_t i = 1; i < ys.size(); i += 2) {
            area += (ys[i] - ys[i - 1]) * (xs[slab + 1] - xs[slab]);
        }
    }
    return area;
}

}  // namespace fravel::surfprep
