// What is asked of the surface base as a whole, and the updates of a whole group.
#include "foundation/frames/reperes.hpp"
#include "support/axes/litran.hpp"
#include "support/base/basesurf.hpp"
#include "support/run/require.hpp"

namespace fravel::support {
namespace {

using foundation::FRAME_CAD;

// A state other than 1 always bars an entity. An exclusion of 3 bars it only under machined_only,
// and other exclusion values do not bar it.
bool passes(const EntityRecord& entity, BoxFilter filter) {
    return entity.is_active() && !(filter == BoxFilter::machined_only && entity.is_excluded());
}

bool is_displayed(const EntityRecord& entity) {
    return entity.first_record(SideFileKind::display_polylines) != 0;
}

/// Widens a box by the points of one display list.
struct ListBox {
    SideList list;
    int frame;
    Box box;

    void add(SidePoint point) {
        // Markers are passed over first, so that the plausibility test sees only records meant as
        // points. Its failure names the record read last, so each point must be added before the
        // next is read.
        if (is_display_marker(point)) return;
        if (!is_plausible(point)) list.fail("a point of the part");
        gbencaj(box, trprep(point, frame));
    }

    void add_points(double count) {
        for (int left = list.checked_count(count); left > 0; --left) add(list.next());
    }

    void add_polylines() {
        for (SidePoint point = list.next(); !is_terminator(point); point = list.next()) add(point);
    }

    void add_grid() {
        const SidePoint size = list.next();
        // The columns are checked alone first, since -3 by -4 would pass as 12 points. The product
        // is taken in double: 100000 by 100000 would overflow an int, but reaches checked_count as
        // 1e10 and is refused if fewer records are left.
        const double columns = list.checked_count(rounded(size.x));
        add_points(columns * rounded(size.y));
    }

    // Each run is a record with its count in x, then that many points; a count that rounds to 0
    // ends the face. A negative count does not end it but fails in checked_count.
    void add_runs() {
        while (const int count = rounded(list.next().x)) add_points(count);
    }

    void add_faces() {
        constexpr int grid_face = 1;
        // Each face reads exactly its own records, so the next one is a type or the terminator.
        // Type 1 is a grid; any other is read as runs.
        for (SidePoint type = list.next(); !is_terminator(type); type = list.next()) {
            rounded(type.x) == grid_face ? add_grid() : add_runs();
        }
    }
};

}  // namespace

EntityRecord SurfaceBase::require_entity(int entity) {
    const Result<EntityRecord> record = gblirec(entity);
    if (!record) fail_io(record.error(), entities_.path(), "read an entity");
    return *record;
}

// Visits nothing when the base does not open, so a query returns its starting value. The visitor
// gets a copy of the record and may rewrite the entity in the file meanwhile.
template <class Visit>
void SurfaceBase::each_entity(Visit visit) {
    if (gbouv() != WF_OK) return;
    for (int number = first_entity_record; number <= last_record_; ++number) {
        visit(number, require_entity(number));
    }
}

void SurfaceBase::close_entities_and_boxes() {
    gbferpa();
    close(side(boxes).file);
}

Box SurfaceBase::gbencdm(BoxFilter filter) {
    Box overall = box_of_nothing;
    each_entity([&](int number, const EntityRecord& entity) {
        if (!passes(entity, filter) || !is_displayed(entity)) return;
        const Result<EntityBox> box = gblidm(number);
        if (!box) fail_io(box.error(), side(boxes).file.path(), "read a box");
        // Stored boxes are in the CAD frame and must be converted before they are joined.
        if (is_usable(*box)) overall.include(encrep(*box, FRAME_CAD));
    });
    close_entities_and_boxes();
    return overall;
}

Box SurfaceBase::gbencvi(int entity, int frame, Box box) {
    const int first = require_entity(entity).first_record(display_polylines);
    if (first == 0) return box;
    ListBox points{list(display_polylines, first), frame, box};
    points.add_polylines();
    return points.box;
}

Box SurfaceBase::gbencfa(int entity, int frame, Box box) {
    const int first = require_entity(entity).first_record(display_faces);
    if (first == 0) return box;
    ListBox points{list(display_faces, first), frame, box};
    points.add_faces();
    return points.box;
}

Box SurfaceBase::with_display_points(int entity, const Box& box) {
    return gbencfa(entity, FRAME_CAD, gbencvi(entity, FRAME_CAD, box));
}

Box SurfaceBase::gbenc(BoxFilter filter) {
    Box box = gbencin();
    each_entity([&](int number, const EntityRecord& entity) {
        if (passes(entity, filter)) box = with_display_points(number, box);
    });
    gbfert();
    return box;
}

Box SurfaceBase::gbence(int entity) {
    const Box box = gblirec(entity) ? with_display_points(entity, gbencin()) : gbencin();
    gbfert();
    return box;
}

Interval SurfaceBase::gbmxf7() {
    // The range starts inverted, so that the first allowance sets both ends: 0.5 alone gives 0.5
    // to 0.5.
    Interval range{99999, -99999};
    each_entity([&](int /*number*/, const EntityRecord& entity) {
        if (passes(entity, BoxFilter::machined_only) && is_displayed(entity)) {
            range.include(entity.allowance());
        }
    });
    return range;
}

void SurfaceBase::set_group_field(int group, int field, float value) {
    constexpr int types_per_group = 1000;
    gbmode(BaseOpenMode::update);
    // A file open for reading would keep that mode, so it is closed here and each_entity opens it
    // again for update.
    if (!entities_.is_writable()) gbferpa();

    each_entity([&](int number, const EntityRecord& entity) {
        // Integer division drops the type: 12007 is type 7 of group 12. An entity fresh from
        // gbcrent holds 0 and so belongs to group 0.
        if (entity.integer(entity_field::group_and_type) / types_per_group != group) return;
        if (const WfError error = gbecch(number, field, value)) {
            fail_io(error, entities_.path(), "write");
        }
    });
    close_entities_and_boxes();
}

void SurfaceBase::gbgrf7(int group, float allowance) {
    set_group_field(group, entity_field::allowance, allowance);
}

void SurfaceBase::gbgrf3(int group, int state) {
    set_group_field(group, entity_field::state, static_cast<float>(state));
}

}  // namespace fravel::support
