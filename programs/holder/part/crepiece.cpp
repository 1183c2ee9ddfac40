#include "programs/holder/part/crepiece.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/diagnostics/gcompt.hpp"
#include "foundation/space/separator.hpp"
#include "programs/holder/grids/part_grids.hpp"
#include "programs/holder/part/faces.hpp"
#include "programs/holder/part/slicing.hpp"
#include "support/run/require.hpp"

namespace fravel::holder {
namespace {

using support::SideFileKind;
using support::SideList;
using support::SidePoint;

/// Raises the part along a segment, unless an end of it is no point.
void segpiece(Grid& part, Segment3 segment) {
    if (!is_separator(segment.from) && !is_separator(segment.to)) tracseg(part, segment);
}

/// Draws an entity's display polylines.
void trvisu(Grid& part, SideList list) {
    Vec3 previous(separator, separator, separator);
    for (SidePoint record = list.next(); !support::is_terminator(record); record = list.next()) {
        const Vec3 point = converted_point(record, list);
        segpiece(part, {previous, point});
        previous = point;
    }
}

/// The planes that cut the face where they can raise the part: those beyond its grids, which raise
/// nothing, would be countless for a face far larger than the part or for a tiny step.
Planes planes_through(const Grid& part, const Box2& face, std::size_t axis, double slice_step) {
    const Box2 reach = part_reach(part);
    return Planes::through(face, axis, slice_step).within(axis == 0 ? reach.x : reach.y);
}

// A pin or the end of a rib may stand between two planes: only its edges show it.

void draw(Grid& part, const GridFace& face, double slice_step) {
    for (int row = 0; row < face.rows; ++row) {
        for (int column = 0; column < face.columns; ++column) {
            const Vec3 point = face.at(row, column);
            segpiece(part, {face.at(std::max(row - 1, 0), column), point});
            segpiece(part, {face.at(row, std::max(column - 1, 0)), point});
        }
    }
    for (const std::size_t axis : {0, 1}) {
        coupgril(face, planes_through(part, face.box, axis, slice_step),
                 [&part](Segment3 section) { segpiece(part, section); });
    }
}

void draw(Grid& part, const PolylineFace& face, double slice_step) {
    for (const Polyline3& outline : face.polylines) {
        Vec3 previous = outline.front();
        for (const Vec3 point : outline) segpiece(part, {std::exchange(previous, point), point});
    }
    for (const std::size_t axis : {0, 1}) {
        coupoly(face, planes_through(part, face.box, axis, slice_step),
                [&part](Segment3 section) { segpiece(part, section); });
    }
}

/// Draws an entity's faces and returns how many of them hold a point.
int draw_faces(Grid& part, SideList list, double slice_step) {
    constexpr float grid_face = 1;
    int drawn = 0;
    const auto draw_and_count = [&](const auto& face) {
        draw(part, face, slice_step);
        if (!face.box.empty()) ++drawn;
    };
    for (float code = std::trunc(list.next().x); code != end_of_list;
         code = std::trunc(list.next().x)) {
        if (code == grid_face) {
            draw_and_count(chgril(list));
        } else {
            draw_and_count(chpoly(list));
        }
    }
    return drawn;
}

}  // namespace

bool is_checked(const support::EntityRecord& entity) {
    return entity.is_machined_surface() && entity.first_record(SideFileKind::display_faces) != 0;
}

int crepiece(support::SurfaceBase& base, Grid& part, double slice_step) {
    constexpr std::string_view entities = "basepart.bas";
    const int last = support::require_ok(base.last_record(), entities, "read");
    foundation::ProgressBar progress;
    foundation::gcompt_progress(progress, last, 0);

    int drawn = 0;
    for (int record = support::first_entity_record; record <= last; ++record) {
        foundation::gcompt_progress(progress, last, record);
        const auto entity = support::require_ok(base.gblirec(record), entities, "read");
        if (!is_checked(entity)) continue;

        if (const int polylines = entity.first_record(SideFileKind::display_polylines)) {
            trvisu(part, base.list(SideFileKind::display_polylines, polylines));
        }
        const int faces = entity.first_record(SideFileKind::display_faces);
        drawn += draw_faces(part, base.list(SideFileKind::display_faces, faces), slice_step);
    }
    return drawn;
}

}  // namespace fravel::holder
