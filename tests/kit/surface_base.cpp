/*
 * Turns entities held in memory into a surface base with four kinds of side list, and builds
 * simple entities to put there. Both writers go through `update_base`, which opens the base, lets
 * a callback append and then makes the closing calls. `write_surface_base` registers each entity
 * and uses the number it gets back; `write_side_files` takes the numbers its input carries and
 * adds only lists and boxes. Lists are flattened into records of three values, where counts and
 * separators sit among the points.
 */
#include "tests/kit/surface_base.hpp"

#include <map>

#include "support/base/basesurf.hpp"
#include "support/run/require.hpp"

namespace fravel::kit {
namespace {

using support::SideFileKind;
using Records = std::vector<support::SidePoint>;

// `append_lists` writes in this order and `update_base` ends with a gbhdsf call for each kind, so
// a kind left out here would get neither.
constexpr std::array list_kinds = {SideFileKind::display_polylines,
                                   SideFileKind::machining_polylines,
                                   SideFileKind::machining_patches, SideFileKind::display_faces};

template <class Outcome>
auto written(Outcome outcome) {
    return support::require_ok(outcome, "the surface base", "write");
}

Records polyline_records(const std::vector<Polyline3>& polylines) {
    Records records;
    for (const Polyline3& polyline : polylines) {
        // Separators stand only between polylines: two of 3 and 2 points give 3 + 1 + 2 = 6
        // records.
        if (!records.empty()) records.push_back({separator, separator, separator});
        records.insert(records.end(), polyline.begin(), polyline.end());
    }
    return records;
}

// A grid becomes (1, 0, 0), then (columns, rows, 0), then its nodes. Runs become (2, 0, 0), then
// each run behind its length, and a length of 0 as the end. In machining patches a normal follows
// each point, yet the counts are of nodes: a 2 by 2 grid takes 2 + 4 * 2 = 10 records there, and 6
// as a display face.
Records patch_records(const std::vector<Patch>& patches, SideFileKind kind) {
    Records records;
    for (const Patch& patch : patches) {
        records.emplace_back(patch.is_grid ? 1 : 2, 0, 0);
        // The first row's size stands for the whole grid, so its rows must be equally long; `at`
        // throws when there are none.
        if (patch.is_grid) records.emplace_back(patch.rows.at(0).size(), patch.rows.size(), 0);
        for (const std::vector<SurfaceNode>& row : patch.rows) {
            if (!patch.is_grid) records.emplace_back(row.size(), 0, 0);
            for (const SurfaceNode& node : row) {
                records.push_back(node.point);
                if (kind == SideFileKind::machining_patches) records.push_back(node.normal);
            }
        }
        if (!patch.is_grid) records.emplace_back(0, 0, 0);
    }
    return records;
}

Records list_of(const BaseEntity& entity, SideFileKind kind) {
    switch (kind) {
        case SideFileKind::display_polylines: return polyline_records(entity.display_polylines);
        case SideFileKind::machining_polylines: return polyline_records(entity.machining_polylines);
        case SideFileKind::machining_patches: return patch_records(entity.machining_patches, kind);
        default: return patch_records(entity.display_faces, kind);
    }
}

// Polyline records and the runs from `patch_of` can hold separators, which `include` drops, or
// they would count as points. Without any point the result is a box of zero size at the origin
// instead of an empty one.
Box box_around(const BaseEntity& entity) {
    Box box;
    const auto include = [&box](Vec3 point) {
        if (!support::is_display_marker(point)) box.include(point);
    };
    for (const auto* polylines : {&entity.display_polylines, &entity.machining_polylines}) {
        for (const Vec3 point : polyline_records(*polylines)) include(point);
    }
    for (const auto* patches : {&entity.machining_patches, &entity.display_faces}) {
        for (const Patch& patch : *patches) {
            for (const std::vector<SurfaceNode>& row : patch.rows) {
                for (const SurfaceNode& node : row) include(node.point);
            }
        }
    }
    return box.empty() ? Box{{0, 0}, {0, 0}, {0, 0}} : box;
}

// gbcrent comes first because its number addresses the entity in the calls below and in
// `append_lists`.
int register_entity(support::SurfaceBase& base, const BaseEntity& entity) {
    const int number = written(base.gbcrent(entity.kind));
    written(base.gbecf3(number, entity.state));
    written(base.gbecf4(number, 1));
    written(base.gbecf5(number, entity.group_and_type));
    written(base.gbecf6(number, entity.exclusion));
    written(base.gbecf7(number, entity.allowance));
    return number;
}

void append_lists(support::SurfaceBase& base, int number, const BaseEntity& entity) {
    written(base.gbecdm(number, entity.box.value_or(box_around(entity))));
    for (const SideFileKind kind : list_kinds) {
        const Records records = list_of(entity, kind);
        // gbajsf gets a kind but no number, so the entity is named once, ahead of its records.
        // Records of two entities must therefore not be interleaved within a kind.
        if (!records.empty()) written(base.gbfinsf(number, kind));
        for (const support::SidePoint record : records) base.gbajsf(kind, record);
    }
}

template <class Append>
void update_base(Append append) {
    support::SurfaceBase base;
    base.gbmode(support::BaseOpenMode::update);
    written(base.gbouvdm());
    append(base);
    // Runs for each kind, even one that received no records, and before gbfert.
    for (const SideFileKind kind : list_kinds) base.gbhdsf(kind);
    base.gbfert();
}

/// A cell is one run, so that its contours enclose it together.
Patch patch_of(const ModelPiece& piece) {
    Patch patch{.is_grid = !piece.grid.empty()};
    // Nodes come row by row: with nu = 3, nodes 0, 3 and 6 each open a row. A piece with a grid
    // needs a nu other than 0.
    for (int i = 0; const ModelPoint& node : piece.grid) {
        if (i++ % piece.nu == 0) patch.rows.emplace_back();
        patch.rows.back().push_back({node.point, node.normal});
    }
    for (const ModelCell& cell : piece.lists) {
        std::vector<SurfaceNode>& run = patch.rows.emplace_back();
        for (const ModelContour& contour : cell.contours) {
            // The separator is a node of the run and counts in its length: contours of 4 and 3
            // nodes make a run of 8.
            if (!run.empty()) run.push_back({{separator, separator, separator}});
            for (const ModelPoint& node : contour) run.push_back({node.point, node.normal});
        }
    }
    return patch;
}

// Goes along the first row, up the last column, back along the last row and down the first column
// to the start. Each leg skips the corner it shares with the one before, so a 3 by 3 grid gives 3
// + 2 + 2 + 2 = 9 points, the last equal to the first. The grid must have a node.
Polyline3 border_of(const Patch& grid) {
    const auto& rows = grid.rows;
    Polyline3 border;
    for (const SurfaceNode& node : rows.front()) border.push_back(node.point);
    for (std::size_t i = 1; i < rows.size(); ++i) border.push_back(rows[i].back().point);
    for (std::size_t i = rows.back().size() - 1; i-- > 0;) border.push_back(rows.back()[i].point);
    for (std::size_t i = rows.size() - 1; i-- > 0;) border.push_back(rows[i].front().point);
    return border;
}

/// Faces the side from which `along` turns counter-clockwise into `across`.
BaseEntity parallelogram(Vec3 corner, Vec3d along, Vec3d across) {
    const Vec3d normal = cross(along, across);
    return grid_entity(sample_grid(2, 2, [&](double u, double v) {
        return SurfaceNode{Vec3(corner + u * along + v * across), Vec3(normal / length(normal))};
    }));
}

}  // namespace

void write_surface_base(const std::vector<BaseEntity>& entities) {
    update_base([&](support::SurfaceBase& base) {
        for (const BaseEntity& entity : entities) {
            append_lists(base, register_entity(base, entity), entity);
        }
    });
}

// Pieces and borders with the same number gather in one entity, so that its box encloses them
// together and each kind is announced once. Only the lists and the box reach the base; kind, state
// and the like keep their defaults here and are not written.
void write_side_files(const std::vector<ModelPiece>& model, const std::vector<Border>& borders) {
    std::map<int, BaseEntity> entities;
    for (const ModelPiece& piece : model) {
        entities[piece.number].machining_patches.push_back(patch_of(piece));
        entities[piece.number].display_faces.push_back(patch_of(piece));
    }
    for (const Border& border : borders) {
        entities[border.number].machining_polylines.push_back(border.points);
        entities[border.number].display_polylines.push_back(border.points);
    }
    update_base([&](support::SurfaceBase& base) {
        for (const auto& [number, entity] : entities) append_lists(base, number, entity);
    });
}

Patch sample_grid(int columns, int rows,
                  const std::function<SurfaceNode(double, double)>& surface) {
    Patch grid;
    for (int row = 0; row < rows; ++row) {
        std::vector<SurfaceNode>& nodes = grid.rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            // The divisors make the last node fall on exactly 1: five columns give u = 0, 0.25,
            // 0.5, 0.75 and 1. Both counts must be at least 2, since a single one would divide 0
            // by 0.
            nodes.push_back(surface(column / (columns - 1.0), row / (rows - 1.0)));
        }
    }
    return grid;
}

BaseEntity grid_entity(const Patch& grid) {
    const Polyline3 border = border_of(grid);
    return {.display_polylines = {border},
            .machining_polylines = {border},
            .machining_patches = {grid},
            .display_faces = {grid}};
}

BaseEntity plate(const Box2& area, float height) {
    return parallelogram({area.x.min, area.y.min, height}, {area.x.size(), 0, 0},
                         {0, area.y.size(), 0});
}

// The order of the two edges decides where a wall faces: x cross z is -y for the wall at the
// lowest y, and z cross y is -x for the one at the lowest x. The other two start from the highest
// corner with negated edges, which gives +y and +x.
std::vector<BaseEntity> block(const Box& box) {
    const Vec3d x(box.x.size(), 0, 0);
    const Vec3d y(0, box.y.size(), 0);
    const Vec3d z(0, 0, box.z.size());
    return {plate(box.xy(), box.z.max), parallelogram(box.min(), x, z),
            parallelogram(box.min(), z, y), parallelogram(box.max(), -z, -x),
            parallelogram(box.max(), -y, -z)};
}

}  // namespace fravel::kit
