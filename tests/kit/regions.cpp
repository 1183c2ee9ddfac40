/*
 * Builds flat regions from polygons and measures places against them by direct geometry. The
 * polygons close themselves: the measuring loops start from the last corner, so no corner is
 * repeated. `depth_of` joins the inside test and the distance to the boundary in one signed
 * number. `random_region` relies on it to place each new island clear of the region built so far.
 */
#include "tests/kit/regions.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/space/segment.hpp"
#include "tests/kit/dice.hpp"

namespace fravel::kit {
namespace {

constexpr double full_turn = 2 * std::numbers::pi;

Vec2d polar(double radius, double angle) {
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Polygon random_blob(Dice& dice) {
    constexpr int corners = 360;
    const double radius = dice.between(40, 55);
    const double lobes = std::floor(dice.between(2, 6));
    const double swell = dice.between(0, 0.2);
    const double phase = dice.between(0, full_turn);
    Polygon blob;
    for (int i = 0; i < corners; ++i) {
        const double angle = full_turn * i / corners;
        // A whole number of lobes lets the last corner meet the first without a step. The radius
        // stays between 32 and 66, so the outline never crosses itself.
        blob.push_back(polar(radius * (1 + swell * std::sin(lobes * angle + phase)), angle));
    }
    return blob;
}

Polygon random_rectangle(Dice& dice, double half_diagonal, Vec2d centre) {
    // The angle sets the proportions, the short side about 0.6 of the long one at 0.55. All four
    // corners lie at `half_diagonal` from the centre, so the rectangle fits the circle of that
    // radius at any turn.
    const Vec2d corner = polar(half_diagonal, dice.between(0.55, 0.8));
    return placed(rectangle(-corner, corner), dice.between(0, 180), centre);
}

}  // namespace

Polygon rectangle(Vec2d low, Vec2d high) {
    return {low, {high.x, low.y}, high, {low.x, high.y}};
}

Polygon circle(Vec2d centre, double radius) {
    constexpr double sagitta = 0.001;
    // A side bulges from the circle by radius * (1 - cos(pi / corners)); solved for the corners
    // and rounded up. A radius of 5 gives 157.08, hence 158 corners.
    const int corners = static_cast<int>(std::numbers::pi / std::acos(1 - sagitta / radius)) + 1;
    Polygon polygon;
    for (int i = 0; i < corners; ++i) {
        polygon.push_back(centre + polar(radius, full_turn * i / corners));
    }
    return polygon;
}

Polygon placed(Polygon polygon, double degrees, Vec2d shift) {
    const Vec2d axis = polar(1, full_turn * degrees / 360);
    for (Vec2d& corner : polygon) corner = shift + corner.x * axis + corner.y * turned_left(axis);
    return polygon;
}

bool contains(const Polygon& polygon, Vec2d point) {
    bool inside = false;
    // The side from the last corner to the first is part of the polygon. There must be at least
    // one corner.
    Vec2d from = polygon.back();
    for (const Vec2d to : polygon) {
        // Counts the sides crossed on the way to the right of the point. An end level with the
        // point counts as below it, so a corner on that way is not counted twice and a level side
        // never counts.
        const bool straddles = (from.y > point.y) != (to.y > point.y);
        if (straddles && (cross(to - from, point - from) > 0) == (to.y > from.y)) inside = !inside;
        from = to;
    }
    return inside;
}

double distance_to_boundary(const Polygon& polygon, Vec2d point) {
    double least = std::numeric_limits<double>::infinity();
    Vec2d from = polygon.back();
    for (const Vec2d to : polygon) {
        least = std::min(least, BasicSegment<Vec2d, Vec2d>{from, to}.distance_to(point));
        from = to;
    }
    return least;
}

double distance_to_path(const Polyline& path, Vec2d point) {
    // This stays infinite for a path of fewer than two points.
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < path.size(); ++i) {
        least = std::min(least, Segment2{path[i - 1], path[i]}.distance_to(point));
    }
    return least;
}

double FlatRegion::depth_of(Vec2d point) const {
    bool inside = contains(outline, point);
    double least = distance_to_boundary(outline, point);
    for (const Polygon& hole : holes) {
        // A place in a hole is off the region, yet its distance still counts. In a ring of radii
        // 35 and 15, a place 20 from the centre has a depth of about 5, and one at 10 about -5.
        inside = inside && !contains(hole, point);
        least = std::min(least, distance_to_boundary(hole, point));
    }
    return inside ? least : -least;
}

FlatRegion placed(FlatRegion region, double degrees, Vec2d shift) {
    region.outline = placed(region.outline, degrees, shift);
    for (Polygon& hole : region.holes) hole = placed(hole, degrees, shift);
    return region;
}

std::vector<FlatPart> plain_parts() {
    const Polygon block = rectangle({0, 0}, {60, 40});
    const Polygon ell{{0, 0}, {70, 0}, {70, 25}, {25, 25}, {25, 60}, {0, 60}};
    // Two rooms joined by a passage 6 wide, from x = 30 to x = 45.
    const Polygon rooms{{0, 0},   {30, 0},  {30, 12}, {45, 12}, {45, 0},  {80, 0},
                        {80, 30}, {45, 30}, {45, 18}, {30, 18}, {30, 30}, {0, 30}};
    const std::vector<Polygon> islands{circle({20, 20}, 7), rectangle({45, 12}, {62, 26}),
                                       placed(rectangle({-8, -5}, {8, 5}), 35, {72, 45}),
                                       circle({32, 46}, 5)};
    return {
        {"rectangle", {{block, {}, 5}}},
        {"turned rectangle", {{placed(block, 27, {10, -20}), {}, 5}}},
        {"disc", {{circle({3, -4}, 25), {}, -2}}},
        {"L", {{ell, {}, 0}}},
        {"ring", {{circle({0, 0}, 35), {circle({0, 0}, 15)}, 12.5}}},
        {"pocket with islands", {{rectangle({0, 0}, {95, 65}), islands, -10}}},
        {"two rooms", {{rooms, {}, 3}}},
        {"island in a hole",
         {{rectangle({-45, -40}, {45, 40}), {circle({0, 0}, 28)}, 1},
          {circle({0, 0}, 20), {rectangle({-6, -5}, {6, 5})}, 1}}},
        {"three levels",
         {{circle({40, 30}, 10), {}, 20},
          {rectangle({15, 10}, {65, 50}), {circle({40, 30}, 12)}, 8},
          {rectangle({0, -5}, {80, 65}), {rectangle({13, 8}, {67, 52})}, -4}}},
    };
}

FlatRegion random_region(std::uint32_t seed) {
    constexpr double clearance = 5;
    Dice dice(seed);
    FlatRegion region;
    region.outline = dice.heads() ? random_blob(dice) : random_rectangle(dice, 65, {});
    const auto wanted = static_cast<std::size_t>(dice.between(1, 6.999));
    // The limit on attempts ends the search when the region is too full for the wanted number.
    for (int attempt = 0; attempt < 200 && region.holes.size() < wanted; ++attempt) {
        const double radius = dice.between(4, 11);
        const double x = dice.between(-50, 50);
        const Vec2d centre{x, dice.between(-50, 50)};
        // An island of radius 10 needs a depth of 15 at its centre. In an earlier island the depth
        // is negative, so such a centre is refused as well.
        if (region.depth_of(centre) < radius + clearance) continue;
        region.holes.push_back(dice.heads() ? circle(centre, radius)
                                            : random_rectangle(dice, radius, centre));
    }
    return region;
}

FlatRegion plate_with_islands(Vec2d size, int columns, int rows, double radius) {
    FlatRegion plate{rectangle({0, 0}, size), {}, 0};
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            // The middle of one of the equal cells: four columns over 100 give 12.5, 37.5, 62.5
            // and 87.5.
            const Vec2d centre{(column + 0.5) * size.x / columns, (row + 0.5) * size.y / rows};
            plate.holes.push_back(circle(centre, radius));
        }
    }
    return plate;
}

}  // namespace fravel::kit
