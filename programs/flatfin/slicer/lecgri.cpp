/*
 * Turns machining grids and curves into points of the tool's centre. lecgri reads a code at the
 * head of each block and passes the list on to decgri or leccrb. They share one reading position,
 * so each must consume its block to the end or the next code is misread. Grids end as patches with
 * common borders, curves as groups of polylines.
 */
#include "programs/flatfin/slicer/lecgri.hpp"

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "foundation/frames/reperes.hpp"
#include "programs/flatfin/slicer/geometry.hpp"

namespace fravel::flatfin {
namespace {

using support::SideFileKind;

constexpr int grid_code = 1;
constexpr int records_per_node = 2;
constexpr int patch_cells = 10;

Vec3d upward_normal(Vec3d normal) {
    if (std::abs(normal.z) < 0.001) {
        // The zero vector stands for an upright wall and makes poscen return the point itself. A
        // unit normal with z below 0.001 has a horizontal length of at least 0.9999995 and so ends
        // here; shorter normals go on.
        if (std::abs(normal.z) < 0.0001 || length(normal.xy()) > 0.99999) return {};
        if (normal.x < 0) normal = {-normal.xy(), normal.z};
    }
    return normal.z < 0 ? -normal : normal;
}

/// The nodes of an entity's blocks, as the tool's centre meets them.
struct NodeReader {
    EntityList list;
    ToolShape tool;
    double scale;

    Vec3 next_centre() {
        const Vec3 point = list.next();
        // The normal is read even for a gap, to keep the list in step by pairs of records.
        const Vec3 normal = list.next();
        if (is_gap(point)) return {separator, separator, separator};
        const Vec3 turned =
            foundation::rep_vector_to_calc(foundation::FRAME_CAD, normal).value_or(normal);
        if (!is_plausible(turned)) list.fail("a normal");
        return poscen(list.placed(point), turned / scale, tool);
    }
};

/// Nodes that are `count` in number and lie `stride` apart in a grid.
struct GridLine {
    int count;
    std::size_t stride;
};

void add_patch(SlicerTables& tables, std::span<const Vec3> from_corner, GridLine row,
               GridLine rows) {
    NodeList list;
    for (int i = 0; i < rows.count; ++i) {
        for (int k = 0; k < row.count; ++k) {
            const Vec3 node = from_corner[i * rows.stride + k * row.stride];
            ajpt3(tables.pool, list, node);
            // A gap stays in the patch to hold its place in the grid, but must not stretch the
            // box.
            if (!is_gap(node)) majbox(list, node);
        }
    }
    ecpav(tables, {list.box, 0, row.count, rows.count, list.first, 0});
}

/// Reads a grid block, and cuts it into patches of 10 x 10 cells and a strip along each far side.
void decgri(SlicerTables& tables, NodeReader& nodes) {
    const Vec3 size = nodes.list.next();
    const int columns = nodes.list.checked_count(std::round(size.x), 0);
    // The rows are checked together with the two records for each node, before memory is taken for
    // the grid.
    const int rows = nodes.list.checked_count(std::round(size.y), records_per_node * columns);
    std::vector<Vec3> grid(static_cast<std::size_t>(rows) * columns);
    if (grid.empty()) return;
    for (Vec3& node : grid) node = nodes.next_centre();

    const auto row_stride = static_cast<std::size_t>(columns);
    const auto from = [&](int row, int column) {
        return std::span(grid).subspan(row * row_stride + column);
    };
    // With 26 rows and 24 columns both values are 20: four full patches, a strip of rows 20 to 25
    // and a strip of columns 20 to 23.
    const int last_full_row = (rows - 1) / patch_cells * patch_cells;
    const int last_full_column = (columns - 1) / patch_cells * patch_cells;
    for (int row = 0; row < last_full_row; row += patch_cells) {
        for (int column = 0; column < last_full_column; column += patch_cells) {
            // Ten cells need eleven nodes, so neighbouring patches share their border nodes and
            // leave no cell out between them.
            add_patch(tables, from(row, column), {patch_cells + 1, 1},
                      {patch_cells + 1, row_stride});
        }
    }
    if (last_full_row < rows - 1) {
        add_patch(tables, from(last_full_row, 0), {columns, 1}, {rows - last_full_row, row_stride});
    }
    // With no full row of patches, the strip above has already taken the whole grid.
    if (last_full_row > 0 && last_full_column < columns - 1) {
        // The strides change places here, so that the long side of the patch runs down the
        // columns.
        add_patch(tables, from(0, last_full_column), {rows, row_stride},
                  {columns - last_full_column, 1});
    }
}

void close_group(SlicerTables& tables, NodeList group, const Box2& window) {
    constexpr double margin = 0.2;
    // Each polyline is preceded by its count, so a count of 0 ends the group. It has to be added
    // before the group is entered.
    ajpt1(tables.pool, group, 0);
    const Box2 box = widened(group.box, margin);
    if (recbox(box, window)) ecgrp(tables, {box, group.first});
}

/// Reads a curve block into groups of whole polylines, of about 1000 nodes each.
void leccrb(SlicerTables& tables, NodeReader& nodes, const Box2& window) {
    constexpr int full_group = 1000;
    NodeList group;
    // A count of 0 ends the block. The group's size is tested between polylines, so none is split:
    // with 600 nodes each, the third begins a new group.
    while (const int count =
               nodes.list.checked_count(std::trunc(nodes.list.next().x), records_per_node)) {
        if (group.count > full_group) {
            close_group(tables, group, window);
            group = {};
        }
        ajpt1(tables.pool, group, count);
        for (int i = 0; i < count; ++i) {
            const Vec3 node = nodes.next_centre();
            ajpt3(tables.pool, group, node);
            if (!is_gap(node)) majbox(group, node);
        }
    }
    close_group(tables, group, window);
}

}  // namespace

Vec3 poscen(Vec3 point, Vec3d normal, ToolShape tool) {
    constexpr double least_slope = 0.0025;
    const Vec3d up = upward_normal(normal);
    // With normal (0.6, 0, 0.8), corner radius 2 and flat radius 3, the centre moves by (1.2, 0,
    // 1.6), then by 3 more in x, to (4.2, 0, 1.6) from the point.
    Vec3d centre = point + tool.corner_radius * up;
    // On nearly level ground the flat bottom touches, and the horizontal direction is too short to
    // divide by.
    if (const double slope = length(up.xy()); slope > least_slope) {
        centre += Vec3d(up.xy() * (tool.flat_radius / slope), 0);
    }
    return Vec3(centre);
}

void lecgri(SlicerTables& tables, PartReader& part, const Box2& window, ToolShape tool) {
    constexpr SideFileKind kind = SideFileKind::machining_patches;
    part.each_surface(kind, window, tool, [&](const auto& entity, ToolShape grown) {
        // The grown tool puts the allowance into the centres themselves, so add_patch can enter
        // its patches with tool number 0.
        NodeReader nodes{part.list(kind, entity), grown, part.scale()};
        for (float code; (code = std::round(nodes.list.next().x)) != end_of_list;) {
            if (code == grid_code) {
                decgri(tables, nodes);
            } else {
                leccrb(tables, nodes, window);
            }
        }
    });
}

}  // namespace fravel::flatfin
