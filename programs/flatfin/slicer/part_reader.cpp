/*
 * Gives the slicer's passes their entities and lists, and turns read errors into one kind of fatal
 * failure. each_surface walks the entity records and calls the visitor for machined surfaces whose
 * box comes within the grown tool's reach of the window. The visitor then asks for the entity's
 * list, whose records are checked as they are read and placed in the calculation frame on request.
 */
#include "programs/flatfin/slicer/part_reader.hpp"

#include <utility>

#include "foundation/diagnostics/gcompt.hpp"
#include "foundation/frames/reperes.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "programs/flatfin/failures.hpp"
#include "programs/flatfin/slicer/geometry.hpp"
#include "support/axes/litran.hpp"
#include "support/tool/liunite.hpp"

namespace fravel::flatfin {
namespace {

using support::SideFileKind;

[[noreturn]] void refuse(std::string_view file) {
    fail(Failure::surface_base, platform::format_text("%s: missing or damaged", file));
}

template <class T>
T required(Result<T> result, std::string_view file) {
    // The message names the file alone; the cause held by the result is not reported.
    if (!result) refuse(file);
    return *std::move(result);
}

/// Runs a read of a list, whose input/output error becomes the fatal one.
template <class Read>
auto fatal_on_error(Read read) {
    try {
        return read();
    } catch (const platform::IoError& error) {
        fail(Failure::surface_base, error.what());
    }
}

std::string_view file_of(SideFileKind kind) {
    switch (kind) {
        case SideFileKind::display_polylines: return "basevisu.bas";
        case SideFileKind::machining_polylines: return "baseusib.bas";
        default: return "baseusis.bas";
    }
}

}  // namespace

Vec3 EntityList::next() {
    const Vec3 record = fatal_on_error([&] { return list_.next(); });
    // Stops a NaN here, since it would compare unequal to every end mark that callers look for.
    if (!is_finite(record)) fail("three numbers");
    return record;
}

int EntityList::checked_count(double count, double records_each) const {
    // The range must be tested before the cast, as converting a double beyond the range of int is
    // undefined.
    if (count < 0 || !is_plausible(count)) fail("a count");
    // The product is formed in double, so a large count cannot overflow on the way to the check.
    fatal_on_error([&] { return list_.checked_count(count * records_each); });
    return static_cast<int>(count);
}

// Callers must test for separators first and pass positions only.
Vec3 EntityList::placed(Vec3 point) const {
    const Vec3 converted = support::trprep(point, foundation::FRAME_CAD);
    if (!is_plausible(converted)) fail("coordinates below a million");
    return converted;
}

void EntityList::fail(std::string_view expected) const {
    try {
        list_.fail(expected);
    } catch (const platform::IoError& error) {
        // The list words the error and this rethrows it as the fatal one. The qualified name is
        // needed, because the member `fail` hides the namespace's function.
        flatfin::fail(Failure::surface_base, error.what());
    }
}

PartReader::PartReader() : scale_(support::echzon()) {}

void PartReader::each_surface(SideFileKind kind, const Box2& window, ToolShape tool,
                              const Visit& visit) {
    constexpr double window_margin = 2.0;
    // Entity records do not start at 1, so progress is counted from the first of them.
    constexpr int records_before = support::first_entity_record - 1;
    const int last = required(base_.last_record(), "basepart.bas");
    foundation::ProgressBar bar;
    foundation::gcompt_progress(bar, last - records_before, 0);
    for (int number = support::first_entity_record; number <= last; ++number) {
        foundation::gcompt_progress(bar, last - records_before, number - records_before);
        const support::EntityRecord entity = required(base_.gblirec(number), "basepart.bas");
        // A first record of 0 means that the entity has no list of this kind. The test comes
        // before plan_box, which spares a read of the box.
        if (!entity.is_machined_surface() || entity.first_record(kind) == 0) continue;

        const float allowance = entity.allowance() * scale_;
        // A damaged allowance has to be caught before it enters the tool's radius and the window
        // test.
        if (!is_plausible(allowance)) refuse("basepart.bas");
        // The allowance thickens the corner and leaves the flat as it is. Corner 2, flat 3 and
        // allowance 0.5 give a total of 5.5, so the window is widened by 7.5.
        const ToolShape grown{tool.corner_radius + allowance, tool.flat_radius};
        if (recbox(plan_box(number), widened(window, grown.total_radius() + window_margin))) {
            visit(entity, grown);
        }
    }
}

EntityList PartReader::list(SideFileKind kind, const support::EntityRecord& entity) {
    // The side file of this kind has to be open before its list is asked for.
    if (base_.gbouvsf(kind) != WF_OK) refuse(file_of(kind));
    return EntityList(fatal_on_error([&] { return base_.list(kind, entity.first_record(kind)); }));
}

Box2 PartReader::plan_box(int entity) {
    const Box box = required(base_.gblidm(entity), "basedim.bas");
    if (!is_plausible(box.min()) || !is_plausible(box.max())) refuse("basedim.bas");
    // The box is converted in space and flattened afterwards, so that heights can still contribute
    // to x and y.
    return support::encrep(box, foundation::FRAME_CAD).xy();
}

}  // namespace fravel::flatfin
