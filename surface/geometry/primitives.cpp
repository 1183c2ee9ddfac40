/*
 * Derives normals, directions, arc radii, distances and crossings from a few points, and keeps no
 * state. Most functions catch near-degenerate input before they divide, and answer with nothing or
 * with a fixed number. `ray3pt` and `nortrs` build on `dstseg` and `nortri`, so a changed
 * threshold there reaches them too.
 */
#include "surface/geometry/primitives.hpp"

#include <algorithm>
#include <cmath>

namespace fravel::surface {
namespace {

/// Points closer than this give no direction.
constexpr double shortest_side = 0.01;

// One signed division both normalises and flips: (0, 0, -2) becomes (0, 0, 1) with `turned` set.
// The length must not be zero; the callers rule that out.
UpwardNormal upward(Vec3d normal) {
    const bool turned = normal.z < 0;
    return {normal / (turned ? -length(normal) : length(normal)), turned};
}

Vec2d seen_along_x(Vec3d point) {
    return {point.y, point.z};
}

}  // namespace

std::optional<UpwardNormal> norpln(Vec3d a, Vec3d b, Vec3d c) {
    constexpr double least_sine = 0.02;
    // In squares, since every normal of a model comes this way.
    const double to_b = distance_squared(a, b);
    const double to_c = distance_squared(a, c);
    // Coinciding points must stop here: with a zero side the sine test below would compare 0 < 0
    // and let a zero normal through to the division.
    if (std::min({to_b, to_c, distance_squared(b, c)}) < shortest_side * shortest_side) {
        return std::nullopt;
    }
    const Vec3d normal = cross(b - a, c - a);
    // The cross product is as long as both sides times the sine at `a`, so for two sides of 10 it
    // must reach 2.
    if (dot(normal, normal) < least_sine * least_sine * to_b * to_c) return std::nullopt;
    return upward(normal);
}

std::optional<UpwardNormal> nor3pt(const Triangle& corners) {
    return norpln(corners.a, corners.b, corners.c);
}

std::optional<UpwardNormal> nortri(const Triangle& triangle) {
    constexpr double shortest_edge = 0.02;
    const auto& [a, b, c] = triangle;
    if (std::min({distance(a, b), distance(a, c), distance(b, c)}) < shortest_edge) {
        return std::nullopt;
    }
    const Vec3d normal = cross(b - a, c - a);
    if (length(normal) == 0) return std::nullopt;
    return upward(normal);
}

std::optional<UpwardNormal> nortrs(const Triangle& triangle) {
    constexpr double upright = 0.0001;
    const std::optional<UpwardNormal> normal = nortri(triangle);
    if (normal && normal->direction.z < upright) return std::nullopt;
    return normal;
}

Direction eqdrt(Vec3d from, Vec3d to) {
    const Vec3d unit = (to - from) / distance(from, to);
    return {unit, -dot(unit, from)};
}

std::optional<Direction> dirpts(Vec3d from, Vec3d to) {
    if (distance(from, to) < shortest_side) return std::nullopt;
    return eqdrt(from, to);
}

double ray3pt(Vec3d a, Vec3d b, Vec3d c) {
    constexpr double least_half_chord = 0.002;
    constexpr double least_sagitta = 0.0001;
    const double half_chord_squared = distance_squared(a, c) / 4;
    if (half_chord_squared < least_half_chord * least_half_chord) return straight_radius;
    // When `b` projects outside the chord this is the fixed 1000, which makes the radius 500 or
    // more.
    const double sagitta = dstseg(b, a, c);
    if (sagitta < least_sagitta) return straight_radius;
    // Follows from Pythagoras on the half chord: a chord of 8 with a sagitta of 2 gives (4 + 16) /
    // 4 = 5.
    return (sagitta * sagitta + half_chord_squared) / (2 * sagitta);
}

double ray2pt(Vec3d a, Vec3d b, Vec3d c) {
    constexpr double runs_along_x = 9999900;
    constexpr double no_circle = 9999999;
    constexpr double shortest_chord = 0.02;
    constexpr double least_share_seen = 0.4;
    constexpr double least_determinant = 0.0001;

    const double chord = distance(a, b);
    const Vec2d to_b = seen_along_x(b - a);
    const Vec2d to_c = seen_along_x(c - a);
    if (chord < shortest_chord) return runs_along_x;
    // The chord is measured in space but these sides as seen along x, so points that differ mainly
    // in x end here.
    if (std::min(length(to_b), distance(to_b, to_c)) < least_share_seen * chord)
        return runs_along_x;

    if (std::abs(to_b.x) < shortest_side) return no_circle;
    const double twice_area = std::abs(cross(to_b, to_c));
    if (2 * twice_area / std::abs(to_b.x) < least_determinant) return no_circle;
    // The product of the sides over four times the area: sides of 3, 4 and 5 give 60 / 24 = 2.5.
    return length(to_b) * length(to_c) * distance(to_b, to_c) / (2 * twice_area);
}

double dstseg(Vec3d point, Vec3d from, Vec3d to) {
    constexpr double foot_outside = 1000;
    const Vec3d along = to - from;
    const double length_squared = dot(along, along);
    if (length_squared <= shortest_side * shortest_side) return distance(point, from);

    const double reach = dot(point - from, along);
    // `reach` is the foot's share of the segment times the squared length, so this range test
    // needs no division.
    if (reach < 0 || reach > length_squared) return foot_outside;
    // By the area, which is exactly zero for points in a line along an axis.
    const Vec3d area = cross(point - from, along);
    return std::sqrt(dot(area, area) / length_squared);
}

double dstdrt(Vec3d point, Vec3d direction, Vec3d through) {
    return distance(point, through + dot(point - through, direction) * direction);
}

double cosang(Vec3d a, Vec3d b, Vec3d c) {
    const double before = distance_squared(a, b);
    const double after = distance_squared(b, c);
    if (std::min(before, after) < shortest_side * shortest_side) return 1;
    return dot(c - b, b - a) / std::sqrt(before * after);
}

std::optional<double> intseg(Segment2 segment, double x, double tolerance) {
    const auto [least, most] = std::minmax(segment.from.x, segment.to.x);
    const Vec2d along = segment.direction();
    // The separate test for zero keeps the division below valid even when the tolerance is 0.
    if (x < least || x > most || along.x == 0 || std::abs(along.x) < tolerance) return std::nullopt;
    return segment.from.y + (x - segment.from.x) / along.x * along.y;
}

}  // namespace fravel::surface
