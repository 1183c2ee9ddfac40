// The whole program against the exact distance between holder and part.
#include <array>
#include <numbers>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/workzone/zone.hpp"
#include "programs/holder/run/journal.hpp"
#include "tests/kit/scratch.hpp"
#include "tests/kit/tool_files.hpp"
#include "tests/kit/toolpaths.hpp"
#include "tests/programs/holder/shapes.hpp"

namespace fravel::holder {
namespace {

using kit::BaseEntity;
using Triangle = std::array<Vec3d, 3>;

// Every part lies within 15 of the axis and between the heights -12 and 0, in the tool's frame.

std::vector<BaseEntity> wall() {
    const Vec3 a(-14, -11, 0), b(13, 14, 0), down(0, 0, -12);
    return {outlined({{a, b, Vec3(b + down), Vec3(a + down), a}})};
}

std::vector<BaseEntity> deep_pocket() {
    std::vector<BaseEntity> faces{kit::plate({{-9, 9}, {-9, 9}}, -12)};
    // The side rims run the full depth and the other two fit between them, so the blocks meet
    // without overlapping.
    for (const Box2& rim : {Box2{{-15, -9}, {-15, 15}}, Box2{{9, 15}, {-15, 15}},
                            Box2{{-9, 9}, {-15, -9}}, Box2{{-9, 9}, {9, 15}}}) {
        for (const BaseEntity& face : kit::block({rim.x, rim.y, {-12, 0}})) faces.push_back(face);
    }
    return faces;
}

std::vector<BaseEntity> dome() {
    return {kit::grid_entity(kit::sample_grid(13, 6, [](double u, double v) {
        // u goes once around and v climbs from the rim at height -12 to the pole at 0, where a
        // whole row falls on one point. The triangles without area that this gives do no harm to
        // the bisection.
        const double around = 2 * std::numbers::pi * u;
        const double up = std::numbers::pi / 2 * v;
        const Vec2d plan = 12 * std::cos(up) * Vec2d(std::cos(around), std::sin(around));
        return kit::SurfaceNode{{plan, 12 * std::sin(up) - 12}};
    }))};
}

std::vector<BaseEntity> slope() {
    // All corners are taken from one plane, which keeps the outline flat; at (15, 2) the height is
    // 4.5 + 0.2 - 6 = -1.3.
    const auto on_slope = [](double x, double y) { return Vec3(x, y, 0.3 * x + 0.1 * y - 6); };
    return {outlined({{on_slope(-15, -5), on_slope(3, -15), on_slope(15, 2), on_slope(6, 15),
                       on_slope(-11, 12), on_slope(-15, -5)}})};
}

std::vector<BaseEntity> pins() {
    std::vector<BaseEntity> faces;
    for (const Vec3 top : {Vec3(-11.3, -9.1, 0), Vec3(9.7, -10.6, -3), Vec3(0.9, 11.1, -1)}) {
        // Each pin is an upright sliver, 0.1 wide at the foot and pointed at the top.
        faces.push_back(outlined({{top, {top.x + 0.1, top.y, -12}, {top.x, top.y, -12}, top}}));
    }
    return faces;
}

/// The faces are flat and convex, so that these triangles are the part exactly.
std::vector<Triangle> triangles_of(const std::vector<BaseEntity>& part) {
    std::vector<Triangle> triangles;
    for (const BaseEntity& entity : part) {
        const kit::Patch& face = entity.display_faces.at(0);
        const auto at = [&](std::size_t row, std::size_t i) { return face.rows[row][i].point; };
        for (std::size_t row = 0; row < face.rows.size(); ++row) {
            for (std::size_t i = 1; i < face.rows[row].size(); ++i) {
                if (!face.is_grid) {
                    // A fan from the first point of the outline. The first triangle, and the last
                    // where the outline closes, have no area.
                    triangles.push_back({at(row, 0), at(row, i - 1), at(row, i)});
                } else if (row > 0) {
                    // Each cell of a grid is halved along the diagonal from its first corner to
                    // its last; this needs rows of equal length.
                    triangles.push_back({at(row - 1, i - 1), at(row - 1, i), at(row, i)});
                    triangles.push_back({at(row - 1, i - 1), at(row, i - 1), at(row, i)});
                }
            }
        }
    }
    return triangles;
}

/// Decides by bisection whether a holder comes near a part: a distance changes no faster than the
/// points between which it is measured.
struct ExactClearance {
    std::vector<Triangle> part;
    Polyline profile;
    // Height of the holder's lowest point above the programmed location.
    double base_height;

    [[nodiscard]] bool within(double limit, Vec3d from, Vec3d to) const {
        return std::ranges::any_of(part,
                                   [&](const Triangle& t) { return within(limit, from, to, t); });
    }

    [[nodiscard]] bool within(double limit, Vec3d from, Vec3d to, Triangle t) const {
        constexpr double precision = 0.005;
        // Turns the triangle until its first side is a longest one. Halving that side below keeps
        // the pieces from growing ever thinner.
        while (distance(t[0], t[1]) < std::max(distance(t[1], t[2]), distance(t[2], t[0]))) {
            t = {t[1], t[2], t[0]};
        }
        const Vec3d middle = lerp(from, to, 0.5);
        const Vec3d split = lerp(t[0], t[1], 0.5);
        const double move_radius = distance(from, middle);
        // No point of the triangle is farther than this from split, as no point of the move is
        // farther than move_radius from middle.
        const double triangle_radius = std::max(distance(split, t[0]), distance(split, t[2]));

        const Vec3d seen = split - middle;
        // The holder is round about the z axis, so the distance from the axis and the height above
        // its base are enough.
        const double gap = distance_to_holder(profile, {length(seen.xy()), seen.z - base_height});
        // One pair of points closer than the limit settles the answer.
        if (gap < limit) return true;
        // With limit 0.4, gap 3 and radii 1 and 1.5, no pair is closer than 0.5, so the answer is
        // no. The precision makes the recursion end once the radii add up to 0.005 or less; a
        // distance less than that below the limit may be answered either way.
        if (gap - move_radius - triangle_radius >= limit - precision) return false;
        // Halves whichever is larger. For a single location, where from equals to, only the
        // triangle is split.
        if (move_radius > triangle_radius) {
            return within(limit, from, middle, t) || within(limit, middle, to, t);
        }
        return within(limit, from, to, {t[0], split, t[2]}) ||
               within(limit, from, to, {split, t[1], t[2]});
    }
};

/// Writes the part so that the tool's frame and the zone's scale bring it back to where it is.
void write_part(std::vector<BaseEntity> part, const foundation::Matrix& frame, double scale) {
    const auto place = [&](Vec3& point) {
        // The scale is divided out before the frame is applied, so the frame's own origin stays
        // unscaled.
        point = foundation::geo_xform_point(Vec3(point / scale), frame);
    };
    for (BaseEntity& entity : part) {
        for (Polyline3& polyline : entity.display_polylines) std::ranges::for_each(polyline, place);
        for (auto& row : entity.display_faces.at(0).rows) {
            for (kit::SurfaceNode& node : row) place(node.point);
        }
    }
    kit::write_surface_base(part);
    ASSERT_TRUE(foundation::zone_put_ec(foundation::append_record, static_cast<float>(scale)));
}

/// Each location comes twice: the move between the two is cut in the safe file if it is free.
kit::Toolpath wandering_path(unsigned seed) {
    std::mt19937 random(seed);
    const auto thousandths = [&](int low, int high) {
        // Whole thousandths, with high itself left out: -22 to 21.999 for the first two
        // coordinates.
        return (low * 1000 + static_cast<int>(random() % ((high - low) * 1000))) / 1000.0;
    };
    kit::Toolpath path;
    for (int i = 0; i < 40; ++i) {
        const Vec3d position{thousandths(-22, 22), thousandths(-22, 22), thousandths(-24, -7)};
        path.locations.push_back({position, 2 * i + 1});
        // The twin differs only in its code, which lets places_in tell the two apart.
        path.locations.push_back({position, 2 * i + 2});
    }
    return path;
}

/// Where in `file` each location of `path` stands; all must, in their order.
std::vector<std::size_t> places_in(const kit::Toolpath& file, const kit::Toolpath& path) {
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < file.locations.size() && places.size() < path.locations.size();
         ++i) {
        const kit::CutterLocation& wanted = path.locations[places.size()];
        const auto& [position, code] = file.locations[i];
        // Positions must come back from the file unchanged. The code may have become uncut, but no
        // other value is accepted.
        if (position == wanted.position && (code == wanted.code || code == kit::uncut)) {
            places.push_back(i);
        }
    }
    EXPECT_EQ(places.size(), path.locations.size());
    return places;
}

double cut_length(const kit::Toolpath& path) {
    double sum = 0;
    for (std::size_t i = 1; i < path.locations.size(); ++i) {
        // The code of a location belongs to the move that leads to it, so an uncut one adds
        // nothing.
        if (path.locations[i].code == kit::uncut) continue;
        sum += distance(path.locations[i - 1].position, path.locations[i].position);
    }
    return sum;
}

struct PartCase {
    const char* name;
    std::vector<BaseEntity> (*faces)();
};

class Clearance : public testing::TestWithParam<std::tuple<PartCase, int>> {};

TEST_P(Clearance, IsKeptByTheSafeMovesAndByTheFreeLength) {
    const auto [part, shape] = GetParam();
    const unsigned seed = 10 * part.name[0] + 100 * part.name[1] + shape;
    // Compares the parity of the name's first letter with that of the shape, so each part is
    // turned for every other shape. For wall the seed is 10890 + shape: 1089 is odd, and the odd
    // shapes are turned.
    const bool turned = seed / 10 % 2 == seed % 2;
    const double scale = turned ? 2 : 1;
    const foundation::Matrix frame = turned ? kit::frame_of({0.6, 0, 0.8}, {0, 1, 0}, {300, -70, 9})
                                            : foundation::geo_identity();
    // The stock grows with the shape, so the clearance is 0.4 for shape 0 and 1.0 for shape 2.
    const double tolerance = 0.3, allowance = 0.4, stock = 0.3 * shape,
                 clearance = allowance + stock;
    const double length = 15.6, corner = 1.5;
    const ExactClearance exact{triangles_of(part.faces()), holder_shapes()[shape].profile,
                               length - corner};

    const kit::Scratch scratch;
    write_part(part.faces(), frame, scale);
    kit::write_tool_frame(scratch.zone("outil3.mul"), frame);
    Polyline profile = exact.profile;
    // Lengths are written divided by the scale, here and in the tool parameters, while exact keeps
    // the full size.
    for (Vec2& point : profile) point = Vec2(point / scale);
    kit::write_profile_holder(scratch.zone("outil3.hld"), profile);
    // Shape 0 goes through the cylinder form instead, under the same file name and with the radius
    // from the profile already scaled.
    if (shape == 0) kit::write_cylinder_holder(scratch.zone("outil3.hld"), profile[2].x, 30);
    const kit::Toolpath path = wandering_path(seed);
    kit::write_toolpath(scratch.zone("outil3.res"), path);
    kit::ToolParameters tool{{2, 3},
                             {3, corner / scale},
                             {10, allowance / scale},
                             {91, tolerance / scale},
                             {92, stock / scale},
                             {93, length / scale},
                             {96, 4}};
    kit::write_tool_parameters(scratch.tmp("outil.par"), tool);
    ASSERT_THAT(scratch.run("holder").out, testing::HasSubstr("COLLISION-FREE tool-length"));

    const kit::Toolpath safe = kit::read_toolpath(scratch.zone("outil3.edt"));
    for (std::size_t i = 1; i < safe.locations.size(); ++i) {
        if (safe.locations[i].code == kit::uncut) continue;
        // The program may fall short of the clearance by its tolerance: for shape 0 the distance
        // must still reach 0.1.
        EXPECT_FALSE(exact.within(clearance - tolerance, safe.locations[i - 1].position,
                                  safe.locations[i].position))
            << "the safe move to line " << i + 2;
    }
    const std::vector<std::size_t> places = places_in(safe, path);
    // Odd places hold the second of each twin. Its move has no length, so an uncut code there
    // condemns the location itself and not the way to it.
    for (std::size_t i = 1; i < places.size(); i += 2) {
        const auto& [position, code] = safe.locations[places[i]];
        if (code != kit::uncut) continue;
        // Bounds how cautious the program may be: for shape 0 the part must be within 0.6 + 1.2 =
        // 1.8 of a location called colliding.
        EXPECT_TRUE(exact.within(1.5 * clearance + 4 * tolerance, position, position))
            << "the colliding location " << i;
    }

    const kit::Toolpath colliding = kit::read_toolpath(scratch.zone("outil3.1.edt"));
    // Called for its own expectation, that no location is missing; the places are not needed.
    places_in(colliding, path);
    // Rules out a safe file that passes the checks above by cutting nothing.
    EXPECT_GT(cut_length(safe), 50);
    // Every stretch of the path must be cut in exactly one of the two files, so the lengths add up
    // again.
    EXPECT_NEAR(cut_length(safe) + cut_length(colliding), cut_length(path), 0.05);

    // Feeds the length reported by the first run back in, with all else unchanged. This needs the
    // journal of that run, so the order of the runs matters.
    tool[93] = std::stod(get_journal_text(3, JREC_FREE_LENGTH).value());
    kit::write_tool_parameters(scratch.tmp("outil.par"), tool);
    EXPECT_THAT(scratch.run("holder").out, testing::HasSubstr("NO COLLISION DETECTED"));
}

INSTANTIATE_TEST_SUITE_P(
    Parts, Clearance,
    testing::Combine(testing::Values(PartCase{"wall", wall}, PartCase{"pocket", deep_pocket},
                                     PartCase{"dome", dome}, PartCase{"slope", slope},
                                     PartCase{"pins", pins}),
                     testing::Range(0, static_cast<int>(holder_shapes().size()))),
    [](const auto& each) {
        return std::get<0>(each.param).name + std::to_string(std::get<1>(each.param));
    });

}  // namespace
}  // namespace fravel::holder
