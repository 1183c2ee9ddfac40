// The side files of the surface base: lists of points, and boxes.
#include <array>
#include <bit>

#include "support/base/basesurf.hpp"
#include "support/run/require.hpp"

namespace fravel::support {
namespace {

using BoxValues = std::array<float, 6>;

}  // namespace

WfError SurfaceBase::gbouvsf(SideFileKind kind) {
    BaseFile& file = side(kind).file;
    if (file.is_open()) return WF_OK;
    if (const WfError error = file.open(mode_)) return error;
    // Boxes are stored by entity number, not in lists, so there is no count to take up.
    if (kind == boxes) return WF_OK;

    const WfError error = take_up_lists(kind);
    // Left open, the file would pass for ready in the next call although its count was not taken
    // up.
    if (error) static_cast<void>(file.close());
    return error;
}

/// Finds where the lists of a file just opened end. A new file has none, whatever the header says.
WfError SurfaceBase::take_up_lists(SideFileKind kind) {
    const Result<int> counted = gblihd(static_cast<int>(kind));
    if (!counted) return counted.error();
    SideFile& lists = side(kind);
    lists.count = lists.file.stored() == 0 ? 0 : *counted;
    // With no list begun, terminate_and_count judges by the last record alone.
    lists.last_list = 0;
    return lists.file.is_writable() ? terminate_and_count(kind) : WF_OK;
}

// When gbfinsf has put a terminator at record 21, last_list is 22 and the count 21, so a list left
// empty gets record 22 as its own terminator. A second call finds last_list no longer beyond the
// count and appends nothing.
WfError SurfaceBase::terminate_and_count(SideFileKind kind) {
    const Result<SidePoint> last = gbnbsf(kind) == 0 ? SidePoint() : gblisf(kind, gbnbsf(kind));
    if (!last) return last.error();
    // An empty list needs a terminator of its own: the one before it is not part of it.
    if (!is_terminator(*last) || side(kind).last_list > gbnbsf(kind)) {
        if (const WfError error = append(kind, list_terminator)) return error;
    }
    // Stored last, so that the count includes the terminator.
    return store_record_number(header_record, kind, gbnbsf(kind));
}

WfError SurfaceBase::store_record_number(int record, SideFileKind kind, int number) {
    if (kind == machining_patches) return gbecpt(record, gbdecp(number));

    // Beyond this a real would round the number to that of another record.
    constexpr int largest_exact = 1 << 24;
    // As a real, 16777217 would come back as 16777216. Patches avoid this limit through their two
    // fields.
    if (number > largest_exact) return WF_TOOSMALL;
    return gbecch(record, static_cast<int>(kind), static_cast<float>(number));
}

WfError SurfaceBase::append(SideFileKind kind, SidePoint record) {
    const std::array values{record.x, record.y, record.z};
    // The count moves only after a successful write, so the next append after a failure uses the
    // same record number.
    const WfError error = side(kind).file.write(gbnbsf(kind) + 1, values);
    if (!error) gbincsf(kind);
    return error;
}

void SurfaceBase::require_open(SideFileKind kind) {
    if (const WfError error = gbouvsf(kind)) fail_io(error, side(kind).file.path(), "open");
}

WfError SurfaceBase::gbfinsf(int entity, SideFileKind kind) {
    if (const WfError error = gbouvsf(kind)) return error;
    // This terminator ends the list before it; the new list stays open until the next gbfinsf or
    // gbhdsf.
    if (const WfError error = append(kind, list_terminator)) return error;
    side(kind).last_list = gbnbsf(kind) + 1;
    return store_record_number(entity, kind, side(kind).last_list);
}

// Only the count in memory grows here; gbhdsf then puts it in the header.
void SurfaceBase::gbajsf(SideFileKind kind, SidePoint record) {
    require_open(kind);
    if (const WfError error = append(kind, record)) fail_io(error, side(kind).file.path(), "write");
}

void SurfaceBase::gbhdsf(SideFileKind kind) {
    require_open(kind);
    require_ok(terminate_and_count(kind), side(kind).file.path(), "write");
}

Result<SidePoint> SurfaceBase::gblisf(SideFileKind kind, int record) {
    BaseFile& file = side(kind).file;
    if (!file.is_open()) {
        if (const WfError error = gbouvsf(kind)) return error;
    }
    std::array<float, 3> values{};
    if (const WfError error = file.read(record, values)) return error;
    return SidePoint(values[0], values[1], values[2]);
}

SideList SurfaceBase::list(SideFileKind kind, int first_record) {
    require_open(kind);
    // The list points at the file held in this object, so the object must outlive it.
    return {side(kind).file, first_record};
}

Result<EntityBox> SurfaceBase::gblidm(int entity) {
    if (const WfError error = gbouvdm()) return error;
    BoxValues values{};
    if (const WfError error = side(boxes).file.read(entity, values)) return error;
    // The six reals are taken bit for bit as a box, so the order of its members is the layout of
    // the record.
    return std::bit_cast<EntityBox>(values);
}

WfError SurfaceBase::gbecdm(int entity, const EntityBox& box) {
    if (const WfError error = gbouvdm()) return error;
    if (!is_usable(box)) {
        // The box is written all the same. A usable one leaves the state as it is.
        if (const WfError error = gbecf3(entity, entity_without_box)) return error;
    }
    return side(boxes).file.write(entity, std::bit_cast<BoxValues>(box));
}

}  // namespace fravel::support
