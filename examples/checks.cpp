/*
 * Reads back what each program has written and compares it with values worked out from the mould:
 * counts of lines, areas, distances and lengths. A check fails by an exception from require or
 * require_within, and otherwise returns its summary. The checks share no state but the files in
 * the work zone, so each needs its program to have run first. Outlines and flat regions come from
 * the same functions that serve to make the inputs.
 */
#include "examples/checks.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "examples/job.hpp"
#include "examples/mould.hpp"
#include "foundation/space/segment.hpp"
#include "foundation/workzone/journal.hpp"
#include "platform/io/text.hpp"
#include "support/base/basesurf.hpp"
#include "tests/kit/files.hpp"
#include "tests/kit/model_files.hpp"
#include "tests/kit/sweeps.hpp"
#include "tests/kit/tagged_files.hpp"

namespace fravel::example {
namespace {

using platform::format_text;

void require(bool holds, const std::string& complaint) {
    if (!holds) throw std::runtime_error(complaint);
}

// Both bounds are allowed. A NaN fails the comparisons, so it is refused as well.
void require_within(double value, double low, double high, std::string_view what) {
    require(low <= value && value <= high,
            format_text("%s is %.3f, not between %.3f and %.3f", what, value, low, high));
}

// Setting every height to 0 projects the cell on the xy plane, and its area is then the plan area.
// The cell is taken by value, so the caller's copy keeps its heights.
double plan_area(kit::ModelCell cell) {
    for (kit::ModelContour& contour : cell.contours) {
        for (kit::ModelPoint& entry : contour) entry.point.z = 0;
    }
    return cell.area();
}

/// By how much the line between the nearest run ends of the two sweeps misses a corner.
double gap_in_sweeps(const kit::FlatRegion& region, Vec2d corner) {
    // Gathers both ends of the runs along one axis and picks the one closest to the corner. Each
    // sweep must give at least one run, as the minimum of an empty range is undefined.
    const auto nearest_end = [&](std::size_t axis) {
        Polyline ends;
        for (const kit::FlatRun& run : kit::sweep({region}, axis, sweep_step)) {
            ends.insert(ends.end(), {Vec2(run.start.xy()), Vec2(run.end.xy())});
        }
        return std::ranges::min(ends, {}, [corner](Vec2 end) { return distance(end, corner); });
    };
    // Joining the nearest end of one sweep to that of the other gives the chamfer that would stand
    // in for the corner if nothing rebuilt it.
    return Segment2{nearest_end(0), nearest_end(1)}.distance_to(corner);
}

/// The passes stay on the region, and the cutter's flat bottom covers all of it.
void check_area(const kit::TaggedGroup& area, const kit::FlatRegion& region) {
    require_within(area.height - region.height, -0.001, 0.001, "the error of a level");
    for (const Polyline& pass : area.polylines) {
        for (const Vec2 point : pass) require(region.depth_of(point) > 0, "a pass leaves its flat");
    }
    for (const kit::FlatRun& run : kit::sweep({region}, 0, sweep_step)) {
        // Walks up each run in steps of sweep_step and asks for some pass within flat_radius.
        // Under the rounded part of the cutter a flat would not be cut to its level, hence the
        // flat radius and not the full one.
        for (Vec2d point = run.start.xy(); point.y < run.end.y; point.y += sweep_step) {
            const auto cuts_it = [point](const Polyline& pass) {
                return kit::distance_to_path(pass, point) <= flat_radius;
            };
            require(std::ranges::any_of(area.polylines, cuts_it), "a flat is left uncut");
        }
    }
}

double length_of(const std::vector<Polyline3>& cuts) {
    double sum = 0;
    for (const Polyline3& cut : cuts) sum += path_length(cut);
    return sum;
}

// The length is stored as text in the journal, under code 8 of the toolpath's number. A value that
// does not begin with a number makes std::stod throw.
double collision_free_length() {
    constexpr int code = 8;
    const auto record = foundation::jrn_get_code(toolpath_number, foundation::from_start, code);
    require(static_cast<bool>(record), "the journal gives no collision-free length");
    return std::stod(record->value);
}

}  // namespace

// A patch takes one heading and a line for each pole, and so does a curve. The block's top has 4
// poles and 8 straight sides of 2 poles, so it counts 1 + 4 + 8 * (1 + 2) = 29 lines.
std::string check_surface_file() {
    std::size_t curves = 0;
    std::size_t lines = 0;
    for (const Face& face : faces()) {
        curves += face.limits.size();
        lines += 1 + face.patch.poles.size();
        for (const std::vector<Vec2d>& curve : face.limits) lines += 1 + curve.size();
    }
    require(kit::lines_of(kit::read_file(file("$FRVZONE/surface.dat"))).size() == lines,
            "surface.dat is not complete");
    return format_text("%d patches and %d trimming curves", faces().size(), curves);
}

std::string check_surface_base() {
    support::SurfaceBase base;
    const int count = static_cast<int>(faces().size());
    // Entities are taken to have consecutive records, one for each face, from first_entity_record
    // on. Field 4 must be 1.
    for (int i = 0; i < count; ++i) {
        const Result<int> registration = base.gblif4(support::first_entity_record + i);
        require(registration && *registration == 1, "a surface is missing, or its limits are open");
    }
    return format_text("%d surfaces registered, every limit closed", count);
}

std::string check_model() {
    require(kit::exists(file("$FRVZONE/frvgen.ok")), "the model is not complete");
    std::map<int, double> areas;
    std::size_t cells = 0;
    for (const kit::ModelPiece& piece : kit::read_surface_model(file("$TMP/frvsurf.new"))) {
        for (const kit::ModelCell& cell : piece.cells()) {
            // Pieces with the same number add up, so a face may be split into several pieces or
            // cells.
            areas[piece.number] += plan_area(cell);
            ++cells;
        }
    }
    // The n-th face is matched with the n-th number, so faces() must keep the order in which the
    // surfaces were registered. A face without cells gets area 0 from the map and fails with a
    // share of 0.
    for (int number = support::first_entity_record; const Face& face : faces()) {
        require_within(areas[number++] / face.plan_area, 0.999, 1.001, "the share of a face");
    }
    return format_text("%d cells; every face has its area within 0.1 %%", cells);
}

std::string check_limit() {
    const std::vector<kit::Polygon> limits = read_limits();
    require(limits.size() == 1, "the limit is not one chain");
    Polyline chain(limits[0].begin(), limits[0].end());
    // read_limits leaves out the closing point, so the first one is added again. Otherwise the
    // last side would be missing from the path and its length.
    chain.push_back(chain.front());
    // The ideal outline is measured against the chain, so a side that was left open or cut short
    // shows as a large distance.
    for (const Vec2d point : limit_outline()) {
        require_within(kit::distance_to_path(chain, point), 0, 0.02, "the error of the limit");
    }
    return format_text("loose pieces closed into one limit of %.0f mm", path_length(chain));
}

std::string check_passes() {
    const std::vector<kit::FlatRegion> regions = flat_regions(limit_outline());
    const std::vector<kit::TaggedGroup> areas = kit::read_tagged_groups(file("$TMP/plans.bin"));
    // Groups and regions are paired by index below, which needs equal counts and the same order of
    // levels.
    require(areas.size() == regions.size(), "a flat level is missing, or split");
    std::size_t passes = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        check_area(areas[i], regions[i]);
        passes += areas[i].polylines.size();
    }

    // flat_regions puts the floor last, so its boundary is the group with the last index in
    // contour.bin, and the first polyline there.
    const kit::FlatRegion& floor = regions.back();
    const Polyline boundary =
        kit::read_tagged_groups(file("$TMP/contour.bin")).at(areas.size() - 1).polylines.at(0);
    double worst = 0;
    for (const Vec2d corner : floor.outline) {
        // Makes sure that the test has something to prove: if the sweep ends already met at the
        // corner, an exact boundary would not show that it was rebuilt.
        require(gap_in_sweeps(floor, corner) > 0.25, "the sweeps leave no corner to rebuild");
        worst = std::max(worst, kit::distance_to_path(boundary, corner));
    }
    require_within(worst, 0, 0.05, "the error of a rebuilt corner");
    return format_text("%d passes on %d levels; the floor's %d corners rebuilt within %.3f mm",
                       passes, areas.size(), floor.outline.size(), worst);
}

std::string check_collision() {
    const std::vector<Polyline3> safe = read_cuts(safe_toolpath);
    const std::vector<Polyline3> colliding = read_cuts(colliding_toolpath);
    const double whole = length_of(read_cuts(whole_toolpath));
    // The two halves must add up to the whole, so no stretch was lost or written to both.
    require_within((length_of(safe) + length_of(colliding)) / whole, 0.999, 1.001,
                   "the share of the toolpath in its two halves");
    // A negative intrusion means that the core stays below the holder, here even at the worst
    // place on the safe cuts.
    require(intrusion(worst_location(safe)) < 0, "a move that is called safe hits the core");

    // The band in which docs/holder.md allows either verdict.
    constexpr double margin = 1.5 * holder_clearance + 4 * holder_tolerance;
    // The margin is 1.5 * 0.5 + 4 * 0.25 = 1.75 mm. Each colliding location must hit a holder
    // enlarged by that much, so a free move within the band is accepted but one farther off is
    // not.
    for (const Polyline3& cut : colliding) {
        for (const Vec3 location : cut) {
            require(intrusion(location, margin) > 0, "a move that is called colliding is free");
        }
    }
    const double depth = intrusion(worst_location(colliding));
    require(depth > 1, "the holder does not hit the core");
    // The tool must grow by as much as the core enters the holder. If needed were 52.3, any answer
    // from 52.3 to 55 would pass, 55 being 54.05 rounded up.
    const double needed = cutter_length + depth;
    require_within(collision_free_length(), needed, std::ceil(needed + margin),
                   "the collision-free length");
    return format_text("%.0f of %.0f mm collide; the tool needs %.0f mm of length, not %.0f",
                       length_of(colliding), whole, collision_free_length(), cutter_length);
}

}  // namespace fravel::example
