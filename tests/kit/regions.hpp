// Flat regions of known shape, and what is true of them whatever the programs compute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::kit {

/// The corners of a polygon, either way round. The first is not repeated.
using Polygon = std::vector<Vec2d>;

[[nodiscard]] Polygon rectangle(Vec2d low, Vec2d high);

/// A circle, true within 0.001.
[[nodiscard]] Polygon circle(Vec2d centre, double radius);

/// Turned about the origin by `degrees` counter-clockwise, then moved by `shift`.
[[nodiscard]] Polygon placed(Polygon polygon, double degrees, Vec2d shift);

[[nodiscard]] bool contains(const Polygon& polygon, Vec2d point);
[[nodiscard]] double distance_to_boundary(const Polygon& polygon, Vec2d point);

/// The distance from the way through the points, which is closed only if its first point repeats.
[[nodiscard]] double distance_to_path(const Polyline& path, Vec2d point);

/// A horizontal area that the tool runs over, with the islands that stand in it.
struct FlatRegion {
    Polygon outline;
    std::vector<Polygon> holes;
    double height = 0;

    /// The distance from the nearest boundary: positive in the region, negative off it.
    [[nodiscard]] double depth_of(Vec2d point) const;
};

[[nodiscard]] FlatRegion placed(FlatRegion region, double degrees, Vec2d shift);

/// The flat regions of one part, highest first.
struct FlatPart {
    std::string name;
    std::vector<FlatRegion> regions;
};

/// Everyday shapes, within 120 of the origin: "rectangle", "turned rectangle", "disc", "L", "ring",
/// "pocket with islands", "two rooms", "island in a hole" and "three levels".
[[nodiscard]] std::vector<FlatPart> plain_parts();

/// A blob or a turned rectangle about 100 across, with one to six round or square islands that
/// keep 5 from each other and from the outline. A seed gives the same region on every machine.
[[nodiscard]] FlatRegion random_region(std::uint32_t seed);

/// A rectangle from the origin to `size`, with `columns` by `rows` round islands evenly spread.
[[nodiscard]] FlatRegion plate_with_islands(Vec2d size, int columns, int rows, double radius);

}  // namespace fravel::kit
