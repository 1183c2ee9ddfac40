// The mould of the example and its tool, in closed form: what the stand-in derives the inputs from,
// and holds the results against. Lengths are millimetres.
//
// A drafted pocket is sunk into a block. On its floor stand a flat island and a free-form core that
// rises above the block, higher than the tool is long.
#pragma once

#include <vector>

#include "foundation/space/box.hpp"
#include "tests/kit/regions.hpp"
#include "tests/kit/shapes.hpp"

namespace fravel::example {

/// The floor lies at 0.
inline constexpr double parting_height = 16;

/// The machining limit: a rectangle on the parting face, widened with round corners.
inline constexpr Box2 limit_centres{{16, 144}, {16, 94}};
inline constexpr double limit_radius = 9;

/// A bull-nose cutter in a cylindrical holder. A location is the centre of the cutter at the height
/// of its corner radius.
inline constexpr double cutter_radius = 4;
inline constexpr double corner_radius = 1;
inline constexpr double flat_radius = cutter_radius - corner_radius;
inline constexpr double cutter_length = 20;
inline constexpr double holder_radius = 17;

/// A Bezier patch, trimmed by Bezier curves in its (u, v), if any.
struct Face {
    kit::PoleGrid patch;
    std::vector<std::vector<Vec2d>> limits;
    double plan_area = 0;  ///< Seen from above.
};

[[nodiscard]] std::vector<Face> faces();

/// The machining limit as a polygon.
[[nodiscard]] kit::Polygon limit_outline();

/// The locations at which the cutter rests on a flat face, within the limit: on the parting face,
/// on the island and on the floor.
[[nodiscard]] std::vector<kit::FlatRegion> flat_regions(const kit::Polygon& limit);

/// How far the core reaches up into the holder, grown by a margin, when the cutter is at a
/// location; negative when it stays below. Nothing else of the mould is high enough to.
[[nodiscard]] double intrusion(Vec3d location, double margin = 0);

}  // namespace fravel::example
