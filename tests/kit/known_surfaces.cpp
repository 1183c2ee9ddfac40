#include "tests/kit/known_surfaces.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "tests/kit/shapes.hpp"
#include "tests/kit/surface_text.hpp"

namespace fravel::kit {
namespace {

using Limits = KnownSurface::Limits;
using PointAt = std::function<Vec3d(Vec2d)>;

constexpr Vec2d hole_centre{0.37, 0.62};
constexpr double hole_radius = 0.13;

std::vector<Vec2d> pentagon() {
    return {{0.08, 0.27}, {0.66, 0.18}, {0.79, 0.58}, {0.52, 0.94}, {0.12, 0.86}, {0.08, 0.27}};
}

std::vector<Vec2d> hole() {
    constexpr int sides = 720;
    std::vector<Vec2d> loop;
    for (int i = 0; i <= sides; ++i) {
        const double angle = -2 * std::numbers::pi * (i % sides) / sides;
        loop.push_back(hole_centre + hole_radius * Vec2d(std::cos(angle), std::sin(angle)));
    }
    return loop;
}

struct Tangents {
    Vec3d along_s;
    Vec3d along_t;
};

Tangents tangents_of(const PointAt& point, Vec2d place) {
    constexpr double step = 1e-4;
    constexpr Vec2d in_s{step, 0};
    constexpr Vec2d in_t{0, step};
    place = {std::clamp(place.x, step, 1 - step), std::clamp(place.y, step, 1 - step)};
    return {(point(place + in_s) - point(place - in_s)) / (2 * step),
            (point(place + in_t) - point(place - in_t)) / (2 * step)};
}

/// From 0 to 1, by Gauss's rule of three points on each of several parts.
double integral(const std::function<double(double)>& f, int parts) {
    constexpr std::array<std::pair<double, double>, 3> rule{
        {{0.1127016653792583, 5.0 / 18}, {0.5, 8.0 / 18}, {0.8872983346207417, 5.0 / 18}}};
    double sum = 0;
    for (int part = 0; part < parts; ++part) {
        for (const auto& [at, weight] : rule) sum += weight * f((part + at) / parts);
    }
    return sum / parts;
}

/// By Horner's rule, which is quick enough to search a surface with.
Vec3d power_point(const PoleGrid& powers, double fast, double slow = 0) {
    Vec3d point;
    for (int j = powers.nv - 1; j >= 0; --j) {
        Vec3d row;
        for (int i = powers.nu - 1; i >= 0; --i) row = fast * row + powers.poles[j * powers.nu + i];
        point = slow * point + row;
    }
    return point;
}

const PoleGrid& hills() {
    static const PoleGrid patch = bezier_hills(5, 3, {60, 40, 6}, {10, -20, 5});
    return patch;
}

Vec3d along_fast(Vec2d place) {
    static const PoleGrid powers = in_power_basis(hills());
    return power_point(powers, place.x, place.y);
}

Vec3d along_slow(Vec2d place) {
    return along_fast({place.y, place.x});
}

std::string one_patch_text(int type, int patch_type) {
    return grid_text(type, patch_type, hills(), {0, 1}, {0, 1}, known_value);
}

std::vector<KnownSurface> single_patches() {
    const PoleGrid powers = in_power_basis(hills());
    const std::string ranged = header_text(powers.nu, powers.nv, 12, known_value) +
                               "0.1 0.8\n0.3 0.9\n" + points_text(powers.poles);
    const auto in_ranges = [](Vec2d at) {
        return along_slow({0.3 + 0.6 * at.x, 0.1 + 0.7 * at.y});
    };
    std::vector<KnownSurface> patches{
        {"BezierPoles", 1, patch_text(1, hills(), known_value), along_fast},
        {"BezierPatch", 2, patch_text(2, hills(), known_value), along_fast},
        {"OneBezierPatchGrid", 8, one_patch_text(8, 2), along_fast},
        {"OneBezierPatchwork", 20, one_patch_text(20, 2), along_fast},
        {"OnePowerPatchwork", 20, one_patch_text(20, 4), along_fast},
        {"PowerPatch",
         4,
         patch_text(4, powers, known_value),
         along_slow,
         {0, 0},
         {1, 1},
         Limits::as_drawn},
        {"PowerPatchRange", 12, ranged, in_ranges, {0.3, 0.1}, {0.9, 0.8}, Limits::as_drawn},
        {"OnePowerPatchGrid",
         8,
         one_patch_text(8, 4),
         along_slow,
         {0, 0},
         {1, 1},
         Limits::as_drawn},
    };
    for (KnownSurface& patch : patches) patch.offset_side = -1;
    return patches;
}

/// The hills again as power-basis patches with ranges of their own, alone and as the one patch of a
/// grid and of a patchwork. The file gives the range of b first; b runs along the fast index, but
/// along the slow one in a patchwork.
std::vector<KnownSurface> ranged_patches() {
    const struct {
        std::string name;
        Vec2d fast;
        Vec2d slow;
    } cases[] = {
        {"From1To3", {1, 3}, {-0.5, 2}},           {"Negative", {-7, -4}, {-2, -0.5}},
        {"FarFromZero", {250, 300}, {-180, -140}}, {"Narrow", {0, 1}, {0.5, 0.52}},
        {"Descending", {3, 1}, {-0.5, 2}},
    };
    const std::string unit_breakpoints = "2\n0\n1\n2\n0\n1\n";
    const PoleGrid powers = in_power_basis(hills());
    std::vector<KnownSurface> patches;
    for (const auto& [name, fast, slow] : cases) {
        const PoleGrid ranged = over_ranges(powers, fast, slow);
        const auto entity = [&](Vec2d b_range, Vec2d a_range) {
            return header_text(ranged.nu, ranged.nv, 12, known_value) +
                   values_text({b_range.x, b_range.y}) + values_text({a_range.x, a_range.y}) +
                   points_text(ranged.poles);
        };
        const auto b_fast = [=](Vec2d at) {
            return power_point(ranged, std::lerp(fast.x, fast.y, at.y),
                               std::lerp(slow.x, slow.y, at.x));
        };
        const auto a_fast = [=](Vec2d at) {
            return power_point(ranged, std::lerp(fast.x, fast.y, at.x),
                               std::lerp(slow.x, slow.y, at.y));
        };
        const Vec2d b_fast_low{slow.x, fast.x};
        const Vec2d b_fast_high{slow.y, fast.y};
        patches.push_back({"PowerPatchRange" + name, 12, entity(fast, slow), b_fast, b_fast_low,
                           b_fast_high, Limits::as_drawn});
        patches.push_back(
            {"OneRangedPatchGrid" + name, 8,
             header_text(1, 1, 8, known_value) + unit_breakpoints + entity(fast, slow), b_fast,
             b_fast_low, b_fast_high, Limits::as_drawn});
        patches.push_back(
            {"OneRangedPatchwork" + name,
             20,
             header_text(1, 1, 20, known_value) + unit_breakpoints + entity(slow, fast),
             a_fast,
             {fast.x, slow.x},
             {fast.y, slow.y}});
        // As for the other single patches, but a range that descends turns the normal over.
        const double side = (fast.y - fast.x) * (slow.y - slow.x) > 0 ? -1 : 1;
        for (auto patch = patches.end() - 3; patch != patches.end(); ++patch) {
            patch->offset_side = side;
        }
    }
    return patches;
}

KnownSurface grid(std::string name, int type, int patch_type) {
    return {std::move(name),
            type,
            grid_text(type, patch_type, hills(), {1, 1.5, 2.75, 4}, {-2, -1.25, 0}, known_value),
            type == 8 ? along_slow : along_fast,
            {1, -2},
            {4, 0}};
}

KnownSurface nurbs_surface() {
    const Nurbs unit = nurbs_hills(7, 5, 3, 2, {80, 50, 4});
    Nurbs moved = unit;
    for (double& knot : moved.knots_u) knot = 5 + 8 * knot;
    for (double& knot : moved.knots_v) knot = -1 + 3 * knot;
    return {"Nurbs",
            9,
            nurbs_text(moved, known_value),
            [unit](Vec2d at) { return textbook_point(unit, at.x, at.y); },
            {5, -1},
            {13, 2}};
}

/// Part of a torus about a vertical axis.
KnownSurface revolution() {
    constexpr Vec3d foot{5, -3, 0};
    static constexpr Arc arc{foot + Vec3d(30, 0, 2), 20, 0.3, 1.9, {1, 0, 0}, {0, 0, 1}};
    const auto point = [foot](Vec2d at) {
        const Vec3d drawn = arc.at(0.3 + 1.6 * at.x) - foot;
        const double angle = 0.2 + 1.3 * at.y;
        return foot + Vec3d(drawn.x * std::cos(angle), drawn.x * std::sin(angle), drawn.z);
    };
    const std::string text = revolution_text(foot, {0, 0, 1}, 0.2, 1.5, arc_text(arc), known_value);
    return {"Revolution", 11, text, point, {0, 0.2}, {1, 1.5}};
}

std::vector<KnownSurface> ruled_surfaces() {
    const PoleGrid first{4, 1, {{0, 0, 0}, {20, 2, 14}, {40, -3, 8}, {60, 0, 2}}};
    const PoleGrid second{3, 1, {{2, 35, 5}, {30, 38, 16}, {55, 32, 9}}};
    const std::string first_text = bezier_curve_text(first.poles);
    const std::string second_text = bezier_curve_text(second.poles);
    const PoleGrid first_powers = in_power_basis(first);
    const PoleGrid second_powers = in_power_basis(second);
    const auto between = [=](Vec2d at) {
        return lerp(power_point(first_powers, at.x), power_point(second_powers, at.x), at.y);
    };
    constexpr Vec3d sweep{4, 36, 7};
    return {
        {"Ruled", 13, ruled_text({first_text}, {second_text}, known_value), between},
        {"RuledPoints", 17, ruled_points_text(first_text, second_text, known_value), between},
        {"Tabulated", 18, tabulated_text(first_text, sweep, known_value),
         [=](Vec2d at) { return power_point(first_powers, at.x) + at.y * sweep; }},
    };
}

std::vector<KnownSurface> planes() {
    constexpr Vec3d origin{-10, 5, 3};
    constexpr Vec3d along_u{0.8, 0, 0.6};
    constexpr Vec3d along_v{0, 1, 0};
    constexpr Vec2d size{50, 30};
    const auto point = [=](Vec2d at) {
        return origin + at.x * size.x * along_u + at.y * size.y * along_v;
    };
    const std::string normal = points_text({cross(along_u, along_v)});
    const std::string group = header_text(2, 2, 40, known_value) + header_text(2, 2, 10) + normal;
    const std::string polygon =
        polygons_text({{point({0, 0}), point({1, 0}), point({1, 1}), point({0, 1})}}, known_value);
    const std::string plane = plane_text(origin, along_u, along_v, known_value);
    return {
        {"Plane", 16, plane, point, {}, size, Limits::plane},
        {"Face",
         10,
         header_text(2, 2, 10, known_value) + normal,
         point,
         {},
         size,
         Limits::in_space},
        {"FaceGroup", 40, group, point, {}, size, Limits::in_space},
        {"Polygons", 41, polygon, point, {}, size, Limits::none},
    };
}

}  // namespace

Loops limits_of(Trimming trimming) {
    if (trimming == Trimming::none) return {uv_rectangle({0, 0}, {1, 1})};
    return {pentagon(), hole()};
}

bool is_inside(const Loops& loops, Vec2d place) {
    bool inside = false;
    for (const std::vector<Vec2d>& loop : loops) {
        for (std::size_t i = 1; i < loop.size(); ++i) {
            const Vec2d from = loop[i - 1] - place;
            const Vec2d to = loop[i] - place;
            if ((from.y > 0) != (to.y > 0) && (cross(from, to) > 0) == (to.y > 0)) inside = !inside;
        }
    }
    return inside;
}

double distance_to(const Loops& loops, Vec2d place) {
    double least = HUGE_VAL;
    for (const std::vector<Vec2d>& loop : loops) {
        for (std::size_t i = 1; i < loop.size(); ++i) {
            const Vec2d along = loop[i] - loop[i - 1];
            if (along == Vec2d()) continue;
            const double foot = dot(place - loop[i - 1], along) / dot(along, along);
            least =
                std::min(least, distance(place, loop[i - 1] + std::clamp(foot, 0., 1.) * along));
        }
    }
    return least;
}

double area_of(const Loops& loops) {
    double twice = 0;
    for (const std::vector<Vec2d>& loop : loops) {
        for (std::size_t i = 2; i < loop.size(); ++i) {
            twice += cross(loop[i - 1] - loop[0], loop[i] - loop[0]);
        }
    }
    return twice / 2;
}

std::string KnownSurface::text(Trimming trimming) const {
    if (!can_be_trimmed() || (trimming == Trimming::none && !is_planar())) return entity;

    const auto written = [this](Vec2d place) {
        if (limits == Limits::in_space) return point(place);
        return Vec3d(std::lerp(low.x, high.x, place.x), std::lerp(low.y, high.y, place.y), 0);
    };
    const Loops loops = limits_of(trimming);
    std::vector<Vec3d> corners;
    std::vector<Vec2d> flat_corners;
    for (const Vec2d place : loops.front()) {
        corners.push_back(written(place));
        flat_corners.push_back(corners.back().xy());
    }
    std::string text = entity + (limits == Limits::in_space ? polyline_text(corners)
                                                            : uv_polyline_text(flat_corners));
    if (trimming == Trimming::none) return text;

    Nurbs circle = nurbs_circle({hole_centre, 0}, hole_radius);
    for (Pole& pole : circle.poles) pole.point = written(pole.point.xy());
    const bool exchanges = limits == Limits::exchanged || limits == Limits::plane;
    return text + nurbs_text(exchanges ? exchanged(circle) : circle);
}

Vec3d KnownSurface::normal(Vec2d place) const {
    const auto [along_s, along_t] = tangents_of(point, place);
    const Vec3d across = cross(along_s, along_t);
    return offset_side * across / length(across);
}

Vec2d KnownSurface::place_of(Vec3d near) const {
    constexpr int most_steps = 50;
    constexpr double longest_step = 0.2;
    Vec2d place{0.5, 0.5};
    for (int step = 0; step < most_steps; ++step) {
        const Vec2d from{std::clamp(place.x, 0.0, 1.0), std::clamp(place.y, 0.0, 1.0)};
        const auto [s, t] = tangents_of(point, from);
        const Vec3d gap = near - point(from);
        const Vec3d across = cross(s, t);
        const Vec2d move =
            Vec2d(dot(cross(gap, t), across), dot(cross(s, gap), across)) / dot(across, across);
        const Vec2d next = from + move * std::min(1.0, longest_step / length(move));
        if (distance(std::exchange(place, next), next) < 1e-6) break;
    }
    return place;
}

double KnownSurface::height_of(Vec3d near) const {
    const Vec2d place = place_of(near);
    const Vec2d foot{std::clamp(place.x, 0.0, 1.0), std::clamp(place.y, 0.0, 1.0)};
    return dot(near - point(foot), normal(foot));
}

double KnownSurface::area(const Loops& loops, double offset) const {
    const PointAt moved = [&](Vec2d place) {
        return offset == 0 ? point(place) : point(place) + offset * normal(place);
    };
    // Green's theorem: along each side, the area between it and the line s = 0.
    const auto strip = [&](Vec2d end) {
        const auto density = [&](double fraction) {
            const auto [along_s, along_t] = tangents_of(moved, {fraction * end.x, end.y});
            return length(cross(along_s, along_t));
        };
        return end.x * integral(density, 4);
    };
    double sum = 0;
    for (const std::vector<Vec2d>& loop : loops) {
        for (std::size_t i = 1; i < loop.size(); ++i) {
            const Vec2d side = loop[i] - loop[i - 1];
            const auto along = [&](double at) { return strip(loop[i - 1] + at * side); };
            sum += side.y * (length(side) < 0.01 ? along(0.5) : integral(along, 4));
        }
    }
    return sum;
}

std::vector<KnownSurface> known_surfaces() {
    std::vector<KnownSurface> all{nurbs_surface(),
                                  grid("BezierGrid", 8, 2),
                                  grid("BezierPolesGrid", 8, 1),
                                  grid("PowerGrid", 8, 4),
                                  grid("BezierPatchwork", 20, 2),
                                  grid("PowerPatchwork", 20, 4),
                                  revolution()};
    for (const auto& family : {single_patches(), ranged_patches(), ruled_surfaces(), planes()}) {
        all.insert(all.end(), family.begin(), family.end());
    }
    return all;
}

KnownSurface known_surface(const std::string& name) {
    for (const KnownSurface& surface : known_surfaces()) {
        if (surface.name == name) return surface;
    }
    throw std::invalid_argument("no known surface " + name);
}

}  // namespace fravel::kit
