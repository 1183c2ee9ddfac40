/*
 * Writes curves, surfaces and control records as text, each a header line followed by the data its
 * type needs. Numbers mostly pass through `values_text`, and `header_text` and `points_text` build
 * on it. Results end with a newline, so entities can be joined by adding strings, and composite,
 * revolved, ruled and swept entities embed the finished text of their curves. Nothing is parsed or
 * checked on the way: callers must pass curve text that is already complete.
 */
#include "tests/kit/surface_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace fravel::kit {
namespace {

int count_of(const auto& list) {
    return static_cast<int>(list.size());
}

/// A line with the count, then a line for each value.
std::string counted_text(const std::vector<double>& values) {
    std::string text = std::to_string(values.size()) + "\n";
    for (const double value : values) text += values_text({value});
    return text;
}

// The range in which a full set of basis functions exists: degree 2 with knots 0 0 0 1 1 1 gives
// knots[2] = 0 and knots[3] = 1. At degree 0 it is simply the first and last knot.
std::string range_text(const std::vector<double>& knots, int degree) {
    return values_text({knots[degree], knots[knots.size() - 1 - degree]});
}

/// A cell of the breakpoints along one index of the whole patch, as the parameters of that patch
/// at which the cell's own parameter is 0 and 1.
Vec2d unit_cell(int type, const std::vector<double>& breakpoints, int cell) {
    const double span = breakpoints.back() - breakpoints.front();
    const double start = breakpoints[cell] - breakpoints.front();
    // In type 20 a cell's parameter advances as fast as the breakpoints, so 1 lies one unit past
    // the start, not at the cell's end. For cell 1 of the breakpoints 0, 2, 5 the result is (0.4,
    // 0.6), and the end at 1 is reached with parameter 3; other types get (0.4, 1).
    const double width = type == 20 ? 1 : breakpoints[cell + 1] - breakpoints[cell];
    return {start / span, (start + width) / span};
}

Vec3d unit(Vec3d vector) {
    return vector / length(vector);
}

}  // namespace

// `values_text` supplies the space before the value and the newline, so a header is one whole
// line, such as " 2 2 16 0".
std::string header_text(int nu, int nv, int type, double value) {
    return " " + std::to_string(nu) + " " + std::to_string(nv) + " " + std::to_string(type) +
           values_text({value});
}

std::string values_text(std::initializer_list<double> values) {
    std::string text;
    for (const double value : values) {
        // The shortest text that reads back as the same double has at most 24 characters, so 32
        // always suffice.
        std::array<char, 32> digits{};
        // What is left of a sine of pi is noise that a 32-bit real cannot always hold.
        const double cleaned = std::abs(value) < 1e-30 ? 0 : value;
        text += ' ';
        text.append(digits.data(), std::to_chars(digits.begin(), digits.end(), cleaned).ptr);
    }
    return text + "\n";
}

std::string points_text(const std::vector<Vec3d>& points) {
    std::string text;
    for (const Vec3d point : points) text += values_text({point.x, point.y, point.z});
    return text;
}

std::vector<Vec2d> uv_rectangle(Vec2d low, Vec2d high) {
    return {low, {high.x, low.y}, high, {low.x, high.y}, low};
}

std::string uv_polyline_text(const std::vector<Vec2d>& points) {
    std::string text = header_text(count_of(points), 1, 2);
    for (const Vec2d point : points) text += values_text({point.x, point.y});
    return text;
}

std::string polyline_text(const std::vector<Vec3d>& points) {
    return header_text(count_of(points), 1, 22) + points_text(points);
}

std::string bezier_curve_text(const std::vector<Vec3d>& poles) {
    return header_text(count_of(poles), 1, 6) + points_text(poles);
}

std::string segment_text(Vec3d from, Vec3d to) {
    return header_text(1, 1, 27) + values_text({0, 1}) + points_text({from, to});
}

// The angle is in radians. The axes are used as given, so the curve is a circle only when they are
// perpendicular and of unit length.
Vec3d Arc::at(double angle) const {
    return centre + radius * (std::cos(angle) * x_axis + std::sin(angle) * y_axis);
}

std::string arc_text(const Arc& arc) {
    const Vec3d x = arc.x_axis;
    const Vec3d y = arc.y_axis;
    const Vec3d z = cross(x, y);
    // The axes form the columns of a matrix that is written row by row, between a zero point and
    // the centre. With x = (0, 1, 0) and y = (0, 0, 1), z is (1, 0, 0) and the rows are 0 0 1, 1 0
    // 0 and 0 1 0.
    return header_text(1, 1, 14) + values_text({arc.from, arc.to}) + values_text({arc.radius}) +
           points_text({{}, {x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}, arc.centre});
}

std::string composite_text(const std::vector<std::string>& members) {
    std::string text = header_text(count_of(members), 1, 15);
    for (const std::string& member : members) text += member;
    return text;
}

std::string nurbs_text(const Nurbs& nurbs, double value) {
    std::string text = header_text(nurbs.nu, nurbs.nv, 9, value);
    // Coordinates are written as they are, not multiplied by the weight.
    for (const auto& [point, weight] : nurbs.poles) {
        text += values_text({point.x, point.y, point.z, weight});
    }
    const bool rational = std::ranges::any_of(nurbs.poles, [](Pole p) { return p.weight != 1; });
    text += std::to_string(nurbs.degree_u) + " " + std::to_string(nurbs.degree_v) + "\n";
    text += rational ? "1 1\n" : "0 0\n";
    // Both ranges are written even for a curve, whose `knots_v` of 0 and 1 at degree 0 gives the
    // range 0 1. Its knot list in v is then just a count of 0.
    text += range_text(nurbs.knots_u, nurbs.degree_u) + range_text(nurbs.knots_v, nurbs.degree_v);
    return text + counted_text(nurbs.knots_u) +
           (nurbs.nv > 1 ? counted_text(nurbs.knots_v) : "0\n");
}

std::string patch_text(int type, const PoleGrid& patch, double value) {
    return header_text(patch.nu, patch.nv, type, value) + points_text(patch.poles);
}

// Patches follow one another with the fast index innermost: 3 u and 4 v breakpoints give a header
// of 2 by 3 and six patches, which in type 8 run through the three v cells first. Breakpoints must
// increase, and the nu of `bezier` belongs to the fast direction.
std::string grid_text(int type, int patch_type, const PoleGrid& bezier,
                      const std::vector<double>& u_breakpoints,
                      const std::vector<double>& v_breakpoints, double value) {
    std::string text =
        header_text(count_of(u_breakpoints) - 1, count_of(v_breakpoints) - 1, type, value) +
        counted_text(u_breakpoints) + counted_text(v_breakpoints);
    const std::vector<double>& fast = type == 20 ? u_breakpoints : v_breakpoints;
    const std::vector<double>& slow = type == 20 ? v_breakpoints : u_breakpoints;
    for (int j = 0; j + 1 < count_of(slow); ++j) {
        for (int i = 0; i + 1 < count_of(fast); ++i) {
            const Vec2d along = unit_cell(type, fast, i);
            const Vec2d across = unit_cell(type, slow, j);
            // `unit_cell` returns the start and end along one index, while `sub_patch` wants two
            // corners, so the pairs are regrouped here.
            const PoleGrid patch = sub_patch(bezier, {along.x, across.x}, {along.y, across.y});
            text += patch_text(patch_type, patch_type == 4 ? in_power_basis(patch) : patch);
        }
    }
    return text;
}

std::string revolution_text(Vec3d axis_point, Vec3d axis_direction, double from, double to,
                            const std::string& generatrix, double value) {
    // A direction square to the axis, so the third point lies off it: the axis (0, 0, 1) gives
    // (-0.5, 0.3, 0). It would vanish for an axis parallel to the fixed vector.
    const Vec3d beside = cross(axis_direction, {0.3, 0.5, 0.7});
    return header_text(2, 2, 11, value) + values_text({from, to}) +
           points_text({axis_point, axis_direction, axis_point + beside}) + generatrix;
}

// Each guide's range stands directly before its own curve, unlike `ruled_points_text`, which puts
// its fixed ranges ahead of both curves.
std::string ruled_text(const Guide& first, const Guide& second, double value) {
    return header_text(2, 2, 13, value) + "0\n0\n" + values_text({first.from, first.to}) +
           first.curve + values_text({second.from, second.to}) + second.curve;
}

std::string ruled_points_text(const std::string& first, const std::string& second, double value) {
    return header_text(2, 2, 17, value) + "1\n0\n0 1\n0 1\n0 1\n" + first + second;
}

std::string tabulated_text(const std::string& curve, Vec3d sweep, double value) {
    return header_text(2, 3, 18, value) + "0 1\n0 1\n" + points_text({sweep}) + curve;
}

std::string plane_text(Vec3d origin, Vec3d along_u, Vec3d along_v, double value) {
    return header_text(2, 2, 16, value) +
           points_text({origin, along_u, along_v, cross(along_u, along_v)});
}

std::string face_text(const std::vector<Vec3d>& corners, double value) {
    std::vector<Vec3d> contour = corners;
    contour.push_back(corners.front());
    Vec3d area;
    // The cross products add up to twice the area as a vector, wherever the origin lies and even
    // if the outline is concave. The unit square, counter-clockwise from the origin, gives 0 + 1 +
    // 1 + 0 = 2 along +z; clockwise corners turn the normal round. The corners must enclose some
    // area, or there is no direction to scale. The repeated first corner keeps `i + 1` in range.
    for (std::size_t i = 0; i < corners.size(); ++i) area += cross(contour[i], contour[i + 1]);
    return header_text(2, 2, 10, value) + points_text({unit(area)}) + polyline_text(contour);
}

std::string polygons_text(const std::vector<std::vector<Vec3d>>& polygons, double value) {
    std::string text = header_text(2, 2, 41, value);
    for (const std::vector<Vec3d>& corners : polygons) {
        text += std::to_string(corners.size()) + "\n" + points_text(corners);
    }
    // A count of 0 ends the list, so a polygon without corners would read as the end.
    return text + "0\n";
}

std::string unit_text(double scale) {
    return header_text(2, 2, 100) + values_text({scale});
}

std::string offset_text(double distance) {
    return header_text(2, 2, 110) + values_text({distance});
}

std::string offset_text(double distance, Vec3d reference) {
    return header_text(2, 2, 111) + values_text({distance}) + points_text({reference});
}

}  // namespace fravel::kit
