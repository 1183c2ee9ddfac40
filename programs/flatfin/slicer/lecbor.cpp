/*
 * Turns the machining polylines of the surfaces near the window into outline patches, each bound
 * to the tool grown by its surface's allowance. In flat mode the display outline is read first and
 * classed by tstplan; a surface of no simple shape then has its nodes raised to its top. Both
 * outlines are placed in the same frame, so that top can replace a node's height directly.
 */
#include "programs/flatfin/slicer/lecbor.hpp"

#include <cmath>
#include <cstddef>
#include <optional>

#include "programs/flatfin/failures.hpp"
#include "programs/flatfin/slicer/flatness.hpp"
#include "programs/flatfin/slicer/geometry.hpp"

namespace fravel::flatfin {
namespace {

using support::SideFileKind;

Polyline3 read_display_outline(EntityList list) {
    constexpr std::size_t too_many_entries = 100000;
    Polyline3 outline;
    for (Vec3 record = list.next(); !support::is_terminator(record); record = list.next()) {
        // A separator is a mark and not a position, so it must not go through the conversion.
        outline.push_back(is_separator(record) ? record : list.placed(record));
        // Bounds the memory that a list without a terminator could take.
        if (outline.size() == too_many_entries) {
            support::ecrerr("tab to many points call your support");
            fail(Failure::display_outline, "tab");
        }
    }
    return outline;
}

/// The height up to which a surface stands as a wall; nothing when its outline tells its shape.
std::optional<float> wall_top(PartReader& part, const support::EntityRecord& entity) {
    constexpr SideFileKind kind = SideFileKind::display_polylines;
    // With a first record of 0 or 1 there is no outline to judge, and the surface keeps its
    // heights.
    if (entity.first_record(kind) <= 1) return std::nullopt;
    const Flatness flatness = tstplan(read_display_outline(part.list(kind, entity)));
    if (flatness.kind != FlatnessClass::other) return std::nullopt;
    return flatness.top;
}

/// Reads an outline into patches of whole polylines, of about 200 nodes each.
void read_outline(SlicerTables& tables, EntityList list, int tool, std::optional<float> top) {
    constexpr int full_patch = 200;
    const double reach = getout(tables.tools, tool).shape.total_radius();
    NodeList nodes;
    const auto store = [&] {
        // The box grows by the tool's total radius, since the axis can be that far from a node the
        // tool touches.
        ecpav(tables, {widened(nodes.box, reach), 0, nodes.count, 0, nodes.first, tool});
        nodes = {};
    };
    for (Vec3 record = list.next(); std::round(record.x) != end_of_list; record = list.next()) {
        if (!is_separator(record)) {
            Vec3 point = list.placed(record);
            point.z = top.value_or(point.z);
            ajpt3(tables.pool, nodes, point);
            majbox(nodes, point);
        } else if (nodes.count > full_patch) {
            store();
        } else if (nodes.count > 0) {
            ajpt3(tables.pool, nodes, record);
        }
    }
    if (nodes.count > 0) store();
}

}  // namespace

void lecbor(SlicerTables& tables, PartReader& part, const Box2& window, ToolShape tool,
            SlicerMode mode) {
    constexpr SideFileKind kind = SideFileKind::machining_polylines;
    part.each_surface(kind, window, tool, [&](const auto& entity, ToolShape grown) {
        const std::optional<float> top =
            mode == SlicerMode::flat ? wall_top(part, entity) : std::nullopt;
        // The allowance is already in the grown shape, hence the offset of 0; surfaces with equal
        // allowances share a tool number.
        read_outline(tables, part.list(kind, entity), defout(tables.tools, grown, 0, 0), top);
    });
}

}  // namespace fravel::flatfin
