/*
 * Describes the mould by formula: three drafted boxes (block, pocket and island) and a curved core
 * on an elliptic foot. From these few constants come the trimmed patches with their exact plan
 * areas, the machining limit, the flat regions open to the cutter, and the depth to which the core
 * enters the holder. Inputs and expected results thus have one source, and a change of shape
 * reaches both. The order of faces and of flat regions matters to callers, who match them by
 * position.
 */
#include "examples/mould.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace fravel::example {
namespace {

using kit::Polygon;
using std::numbers::pi;
using Curves = std::vector<std::vector<Vec2d>>;

// 85 degrees from the horizontal: a wall moves sideways by 1 mm for about 11.4 mm of height.
constexpr double wall_slope = 85 * pi / 180;

// A negative amount shrinks the box, which flat_regions uses to keep the cutter away from walls.
Box2 widened(const Box2& box, double by) {
    return box_of(
        std::array{Vec2(box.x.min - by, box.y.min - by), Vec2(box.x.max + by, box.y.max + by)});
}

Polygon corners(const Box2& box) {
    return kit::rectangle({box.x.min, box.y.min}, {box.x.max, box.y.max});
}

double area(const Box2& box) {
    return box.x.size() * box.y.size();
}

/// The points at a distance from a rectangle.
Polygon rounded(const Box2& box, double radius) {
    Polygon polygon = kit::circle({}, radius);
    for (Vec2d& point : polygon) {
        // Each point of a circle about the origin moves to the corner of its own quadrant. The
        // jumps between quadrants become the straight sides.
        point += Vec2d(point.x < 0 ? box.x.min : box.x.max, point.y < 0 ? box.y.min : box.y.max);
    }
    return polygon;
}

/// Four drafted walls between two rectangles.
struct Walls {
    enum Lean { inwards = -1, outwards = 1 };

    // The rectangle at height bottom; the one at height top follows from it.
    Box2 foot;
    double bottom;
    double top;
    Lean lean;

    // The value of lean is the sign of the shift. The island rises 10 mm inwards, a shift of about
    // 0.875, so its 40 to 62 in x becomes 40.875 to 61.125.
    [[nodiscard]] Box2 rim() const {
        return widened(foot, static_cast<int>(lean) * (top - bottom) / std::tan(wall_slope));
    }
};

constexpr Walls block{{{-2, 162}, {-2, 112}}, -6, parting_height, Walls::inwards};
constexpr Walls pocket{{{20, 140}, {20, 90}}, 0, parting_height, Walls::outwards};
constexpr Walls island{{{40, 62}, {44, 66}}, 0, 10, Walls::inwards};

// The core stands on the ellipse inside this box. A place on it is (s, t), both from -1 to 1.
constexpr Box2 core_box{{82, 126}, {38, 72}};

/// A paraboloid that leans to one side: of degree 3 in s and in t.
Vec3d core_point(Vec2d place) {
    // The height is 25 at the centre, 0 on the ellipse where s * s + t * t is 1, and negative
    // beyond it. The plan position is linear in s and t, which in_parameters relies on: x is 104 +
    // 22 * s and y is 55 + 17 * t.
    const auto [s, t] = place;
    return {core_box.x.middle() + s * core_box.x.size() / 2,
            core_box.y.middle() + t * core_box.y.size() / 2,
            25 * (1 - s * s - t * t) * (1 - 0.45 * s + 0.02 * t)};
}

/// The bicubic patch through 4 by 4 evenly spaced points of the core.
kit::PoleGrid core_patch() {
    // Each row, divided by 6, gives one Bezier pole from the values at 0, 1/3, 2/3 and 1. The core
    // is of degree 3 both ways, so the patch is the core itself and not an approximation.
    constexpr std::array<std::array<double, 4>, 4> sixths = {
        {{6, 0, 0, 0}, {-5, 18, -9, 2}, {2, -9, 18, -5}, {0, 0, 0, 6}}};
    kit::PoleGrid patch{4, 4, std::vector<Vec3d>(16)};
    for (int pole = 0; pole < 16; ++pole) {
        for (int node = 0; node < 16; ++node) {
            const int i = node % 4;
            const int j = node / 4;
            // The weight is the product of one row entry for each direction, hence 36 for 6 * 6.
            const double weight = sixths[pole % 4][i] * sixths[pole / 4][j] / 36;
            patch.poles[pole] += weight * core_point({i / 1.5 - 1, j / 1.5 - 1});
        }
    }
    return patch;
}

/// Eight cubic arcs: the ellipse inside a box, true to a few millionths of its size.
Curves ellipse_in(const Box2& box) {
    constexpr int arcs = 8;
    // The usual handle length for a circular arc, 4/3 of the tangent of a quarter of its angle.
    // For 45 degrees it is about 0.265 of the radius.
    const double handle = 4 * std::tan(pi / 2 / arcs) / 3;
    Curves curves;
    for (int i = 0; i < arcs; ++i) {
        const Vec2d from(std::cos(2 * pi * i / arcs), std::sin(2 * pi * i / arcs));
        const Vec2d to(std::cos(2 * pi * (i + 1) / arcs), std::sin(2 * pi * (i + 1) / arcs));
        curves.push_back(
            {from, from + handle * turned_left(from), to - handle * turned_left(to), to});
        // The arcs are made on the unit circle and then stretched to the box. Bezier curves follow
        // such a map through their poles, so moving the poles is enough.
        for (Vec2d& pole : curves.back()) {
            pole = {box.x.middle() + pole.x * box.x.size() / 2,
                    box.y.middle() + pole.y * box.y.size() / 2};
        }
    }
    return curves;
}

Curves sides_of(const Box2& box) {
    const Polygon at = corners(box);
    return {{at[0], at[1]}, {at[1], at[2]}, {at[2], at[3]}, {at[3], at[0]}};
}

/// The loops, given in x and y, in the (u, v) of a patch that spans the box.
Curves in_parameters(const Box2& box, const std::vector<Curves>& loops) {
    Curves curves;
    for (const Curves& loop : loops) curves.insert(curves.end(), loop.begin(), loop.end());
    // Scales each pole by its place in the box: for the core, x = 82 gives u = 0 and x = 126 gives
    // u = 1. This holds for patches whose x and y are linear in u and v, as the level patches and
    // the core are.
    for (std::vector<Vec2d>& curve : curves) {
        for (Vec2d& pole : curve) {
            pole = {(pole.x - box.x.min) / box.x.size(), (pole.y - box.y.min) / box.y.size()};
        }
    }
    return curves;
}

kit::PoleGrid level_patch(const Box2& box, double height) {
    const Polygon at = corners(box);
    // The corners go round the rectangle but a patch is stored row by row, so the last two change
    // places. Otherwise the patch would cross itself.
    return {2, 2, {{at[0], height}, {at[1], height}, {at[3], height}, {at[2], height}}};
}

void add_walls(std::vector<Face>& faces, const Walls& walls) {
    const Polygon foot = corners(walls.foot);
    const Polygon rim = corners(walls.rim());
    for (std::size_t i = 0; i < 4; ++i) {
        // The remainder joins the fourth wall to the first corner.
        const std::size_t next = (i + 1) % 4;
        const std::vector<Vec3d> poles = {{foot[i], walls.bottom},
                                          {foot[next], walls.bottom},
                                          {rim[i], walls.top},
                                          {rim[next], walls.top}};
        // Half the cross product of the diagonals is the area of the wall seen from above. Its
        // sign depends on which way the wall leans, so the absolute value is taken.
        const double plan_area = std::abs(cross(rim[next] - foot[i], rim[i] - foot[next])) / 2;
        faces.push_back({{2, 2, poles}, {}, plan_area});
    }
}

/// How near the cutter, standing on the floor, comes to the foot of a slope.
double reach(double slope) {
    // The rounded corner touches floor and slope at once. The result grows from flat_radius on
    // level ground to flat_radius + corner_radius at an upright wall.
    return flat_radius + corner_radius * std::tan(slope / 2);
}

Polygon around_core() {
    constexpr double nudge = 1e-6;
    Polygon polygon = kit::circle({}, 1);
    for (Vec2d& place : polygon) {
        const Vec3d foot = core_point(place);
        // Two small steps in s and t give a normal that points up and, at the foot, away from the
        // core. The angle of the slope is found from its level and upright parts.
        const Vec3d normal = cross(core_point(place + Vec2d(nudge, 0)) - foot,
                                   core_point(place + Vec2d(0, nudge)) - foot);
        const double level_part = length(normal.xy());
        // Moves the foot outwards by the reach for the slope at that very point, since the core is
        // steeper on one side than on the other.
        place = foot.xy() + reach(std::atan2(level_part, normal.z)) * normal.xy() / level_part;
    }
    return polygon;
}

}  // namespace

// Gives 16 faces: four patches, then four walls each for block, pocket and island. Surface numbers
// are matched to this order.
std::vector<Face> faces() {
    // An ellipse fills pi / 4 of its box: 44 * 34 * pi / 4 is about 1175.
    const double core_area = area(core_box) * pi / 4;
    const Box2 top = block.rim();
    const Box2 floor = pocket.foot;
    std::vector<Face> all = {
        {level_patch(top, block.top), in_parameters(top, {sides_of(top), sides_of(pocket.rim())}),
         area(top) - area(pocket.rim())},
        {level_patch(floor, 0),
         in_parameters(floor, {sides_of(floor), sides_of(island.foot), ellipse_in(core_box)}),
         area(floor) - area(island.foot) - core_area},
        {level_patch(island.rim(), island.top), {}, area(island.rim())},
        {core_patch(), in_parameters(core_box, {ellipse_in(core_box)}), core_area}};
    for (const Walls& walls : {block, pocket, island}) add_walls(all, walls);
    return all;
}

Polygon limit_outline() {
    return rounded(limit_centres, limit_radius);
}

// Regions go from the highest level to the floor, the order in which passes are matched to them.
// Heights are those of cutter locations, corner_radius above the flat itself. On the floor, walls,
// island and core each hold the cutter off by the reach for their slope.
std::vector<kit::FlatRegion> flat_regions(const Polygon& limit) {
    // The cutter keeps its height until its flat bottom has left an edge.
    return {{limit, {corners(widened(pocket.rim(), -flat_radius))}, block.top + corner_radius},
            {rounded(island.rim(), flat_radius), {}, island.top + corner_radius},
            {corners(widened(pocket.foot, -reach(wall_slope))),
             {rounded(island.foot, reach(wall_slope)), around_core()},
             corner_radius}};
}

double intrusion(Vec3d location, double margin) {
    constexpr int steps = 100;
    // Starting at 0 stands for the floor, so grid places outside the ellipse, where the formula
    // goes below 0, have no effect.
    double highest = 0;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const Vec2d place(2.0 * i / steps - 1, 2.0 * j / steps - 1);
            const Vec3d point = core_point(place);
            // Takes the highest sampled core point beneath the holder's disc, from a grid of 101
            // by 101 places.
            if (distance(point.xy(), location.xy()) <= holder_radius + margin) {
                highest = std::max(highest, point.z);
            }
        }
    }
    // The tip is corner_radius below the location and the holder begins cutter_length above the
    // tip. A positive result is how far the core enters the holder, a negative one the room left.
    // The margin makes the holder both wider and lower.
    return highest - (location.z - corner_radius + cutter_length - margin);
}

}  // namespace fravel::example
