// A surface base with its side files, as the programs that display and mesh a part leave it.
//
//     write_surface_base({plate({{0, 80}, {0, 50}}, 0), grid_entity(sample_grid(20, 20, dome))});
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "foundation/space/box.hpp"
#include "support/base/base_record.hpp"
#include "tests/kit/model_files.hpp"

namespace fravel::kit {

struct SurfaceNode {
    Vec3 point;
    Vec3 normal{0, 0, 1};
};

/// A machining patch or a display face, which has no normals.
struct Patch {
    std::vector<std::vector<SurfaceNode>> rows;
    bool is_grid = true;  ///< Otherwise each row is a run of its own length.
};

/// An entity has a list only in the side files for which it has something.
struct BaseEntity {
    support::EntityKind kind = support::EntityKind::surface;
    int state = support::entity_active;
    int exclusion = 0;
    int group_and_type = 1009;
    float allowance = 0;
    std::vector<Polyline3> display_polylines;
    std::vector<Polyline3> machining_polylines;
    std::vector<Patch> machining_patches;
    std::vector<Patch> display_faces;
    std::optional<Box> box;  ///< Without one, the box around all its points.
};

/// Appends the entities to the base of the current work zone, and creates all six files.
void write_surface_base(const std::vector<BaseEntity>& entities);

/// Gives the surfaces that surfprep has registered their lists and boxes, from facetmk's model.
void write_side_files(const std::vector<ModelPiece>& model, const std::vector<Border>& borders);

/// A grid of `rows` rows of `columns` nodes, over u (along a row) and v from 0 to 1.
[[nodiscard]] Patch sample_grid(int columns, int rows,
                                const std::function<SurfaceNode(double u, double v)>& surface);

/// A surface with the grid as its patch and its face, and the grid's border as its polylines.
[[nodiscard]] BaseEntity grid_entity(const Patch& grid);

/// A horizontal rectangle that faces upwards.
[[nodiscard]] BaseEntity plate(const Box2& area, float height);

/// The top and the four walls of a box, facing outwards.
[[nodiscard]] std::vector<BaseEntity> block(const Box& box);

}  // namespace fravel::kit
