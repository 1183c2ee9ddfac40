/*
 * Builds one SVG text from the model, the limit and the passes that earlier steps left in files.
 * Points in millimetres go through a fixed parallel projection and become path data. The finished
 * elements collect in a `Painting`, whose sorted map stands in for a depth buffer, so the order of
 * adding matters only between shapes of the same height and layer. The legend comes after the
 * sorted shapes and lies on top of them.
 */
#include "examples/picture.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "examples/job.hpp"
#include "examples/mould.hpp"
#include "platform/io/text.hpp"
#include "tests/kit/model_files.hpp"

namespace fravel::example {
namespace {

using platform::format_text;

// The view is parallel, from the front and above. The unit of the picture is a tenth of a pixel.
constexpr Vec3d centre{80, 55, 8};
// The middle of the view box is (4000, 2800); the mould sits 280 units higher, which leaves the
// strip at the bottom to the legend.
constexpr Vec2d centre_in_picture{4000, 2520};
constexpr double units_per_millimetre = 38;
// A unit vector at right angles to `to_viewer`, so `upwards` has length 1 too and lengths keep
// their scale. Its z must stay 0: `cylinder` relies on upright lines staying upright in the
// picture.
constexpr Vec3d rightwards{0.96, -0.28, 0};
constexpr Vec3d to_viewer{-0.28 * 0.66, -0.96 * 0.66, 0.7513};
constexpr Vec3d upwards = cross(to_viewer, rightwards);
constexpr Vec3d to_light{-0.55, -0.25, 0.8};

// The text is of a grey that shows on a light page and on a dark one.
constexpr std::string_view frame =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="560" viewBox="0 0 8000 5600">
<title>A mould, its finishing passes, and where the tool holder collides</title>
<style>
path { stroke-width: 8px; stroke-linejoin: round; stroke-linecap: round; fill-rule: evenodd }
.safe { fill: none; stroke: #1f6fd0; stroke-width: 13px }
.hit { fill: none; stroke: #e5332a; stroke-width: 24px }
.limit { fill: none; stroke: #178a4c; stroke-width: 18px; stroke-dasharray: 70 55 }
.tool { fill: #f0b030; fill-opacity: .3; stroke: #a87410; stroke-width: 11px }
text { font: 150px sans-serif; fill: #7a838e }
</style>
%s</svg>
)";

// The second coordinate is negated because y runs downwards in SVG. The point (80, 55, 16) lies 8
// above `centre`; `upwards.z` is 0.66, so it lands at y = 2520 - 38 * 5.28, about 2319, with x
// still 4000.
Vec2d projected(Vec3d point) {
    const Vec2d seen(dot(point - centre, rightwards), -dot(point - centre, upwards));
    return centre_in_picture + units_per_millimetre * seen;
}

/// Path data, without the points that do not show as a bend.
std::string path_of(const Polyline3& points) {
    constexpr double invisible = 2;
    std::string data;
    Vec2d pen;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2d at = projected(points[i]);
        if (i > 0 && i + 1 < points.size()) {
            const Vec2d onwards = projected(points[i + 1]) - pen;
            // The cross product over the length of `onwards` is the distance of `at` from the line
            // between the last written point and the next one; below 2 units, a fifth of a pixel,
            // the point is dropped. Measuring from `pen` rather than from the previous point lets
            // slight turns of one sense add up until a point is kept. If `onwards` has length 0,
            // the strict comparison keeps the point.
            if (std::abs(cross(at - pen, onwards)) < invisible * length(onwards)) continue;
        }
        // Coordinate pairs that follow an M without a letter are read as straight lines.
        data += format_text(i == 0 ? "M%.0f %.0f" : " %.0f %.0f", at.x, at.y);
        pen = at;
    }
    return data;
}

std::string styled(std::string_view style, const std::string& data) {
    return format_text("<path class=\"%s\" d=\"%s\"/>\n", style, data);
}

/// Seen from above, what is higher hides what is lower. So shapes are painted from the lowest up,
/// and at one height first the flat, then what lies on it, then what rises from it.
class Painting {
public:
    // The order of the enumerators is the order of painting within one height.
    enum class Layer { flat, line, slope };

    void add(double height, Layer layer, const std::string& shape) {
        // Rounding to tenths of a millimetre lets nearly equal heights share a key, so that the
        // layer decides: 15.98 and 16 both give 160. Shapes with the same key keep the order in
        // which they were added.
        shapes_[{std::lround(10 * height), layer}] += shape;
    }

    [[nodiscard]] std::string text() const {
        std::string all;
        for (const auto& [order, shapes] : shapes_) all += shapes;
        return all;
    }

private:
    std::map<std::pair<long, Layer>, std::string> shapes_;
};

/// No face of a mould is undercut, so its normal points upwards.
Vec3d normal_of(const Polyline3& loop) {
    Vec3d sum;
    for (std::size_t i = 2; i < loop.size(); ++i) {
        // A fan of triangles from the first point; the sum is twice the area vector of the loop,
        // so it also holds for loops that are not convex.
        sum += cross(loop[i - 1] - loop[0], loop[i] - loop[0]);
    }
    // Dividing by a length with the sign of `sum.z` turns the normal upwards whichever way the
    // loop runs.
    return sum / std::copysign(length(sum), sum.z);
}

/// Flats are darker the deeper they lie.
std::string steel(Vec3d normal, double depth) {
    // On the parting face the normal (0, 0, 1) gives 118 + 107.2 = 225.2, the colour #dbe1ea; on
    // the floor, 16 deeper, 30.4 less gives #bdc3cc.
    const double light = 118 + 134 * dot(normal, to_light) - 1.9 * depth;
    const auto channel = [](double value) { return std::lround(std::clamp(value, 0.0, 255.0)); };
    return format_text("#%02x%02x%02x", channel(light - 6), channel(light), channel(light + 9));
}

void paint_cell(Painting& painting, const kit::ModelCell& cell) {
    std::string data;
    Box box;
    Polyline3 loop;
    for (const kit::ModelContour& contour : cell.contours) {
        loop.clear();
        for (const kit::ModelPoint& entry : contour) loop.push_back(entry.point);
        box.include(box_of(loop));
        // The z added to the path draws the closing edge, so the contour's last point is left out.
        // The contours share one path, where the even-odd rule turns inner ones into holes.
        loop.pop_back();
        data += path_of(loop) + "z";
    }
    // `loop` still holds the last contour. It may be a hole that runs the other way, since
    // `normal_of` settles the sign itself.
    const Vec3d normal = normal_of(loop);
    // The negated test also drops a loop without area, whose normal is not a number.
    if (!(dot(normal, to_viewer) > 0)) return;

    // The stroke closes the seams between the cells.
    const bool is_flat = box.z.size() < 0.01;
    const std::string colour = steel(normal, is_flat ? parting_height - box.z.min : 0);
    // A slope is filed under its lowest point: a wall from 0 to 16 comes after the floor at 0 and
    // before the parting face at 16.
    painting.add(box.z.min, is_flat ? Painting::Layer::flat : Painting::Layer::slope,
                 format_text("<path fill=\"%s\" stroke=\"%s\" d=\"%s\"/>\n", colour, colour, data));
}

/// Draws the way of the cutter's tip.
void paint_cuts(Painting& painting, std::string_view style, std::vector<Polyline3> cuts) {
    // The cuts were taken by value because they are overwritten here with tip positions. The
    // height of the first point files the whole cut, so a cut needs at least one point.
    for (Polyline3& cut : cuts) {
        for (Vec3& location : cut) location = Vec3(location - Vec3d(0, 0, corner_radius));
        painting.add(cut.front().z, Painting::Layer::line, styled(style, path_of(cut)));
    }
}

/// The outline of an upright cylinder, and its top.
std::string cylinder(Vec3d foot, double radius, double height) {
    const Vec2d low = projected(foot);
    const Vec2d high = projected(foot + Vec3d(0, 0, height));
    // A level circle shows as an ellipse of half-width `a` and half-height `a * to_viewer.z`: for
    // the cutter, 152 by about 114.
    const double a = radius * units_per_millimetre;
    const auto half_turn = [a](double across) {
        return format_text("a%.0f %.0f 0 0 0 %.0f 0", a, a * to_viewer.z, across);
    };
    const std::string start = format_text("M%.0f %.0f", high.x - a, high.y);
    // With the sweep flag 0, a half turn to the right bulges downwards and one to the left
    // upwards. The outline thus goes down the left side, round the front of the foot, up the right
    // side and back over the far edge of the top.
    const std::string side =
        format_text("V%.0f%sV%.0f", low.y, half_turn(2 * a), high.y) + half_turn(-2 * a);
    // The top takes two half turns because an SVG arc that ends where it starts draws nothing.
    return styled("tool", start + side) +
           styled("tool", start + half_turn(2 * a) + half_turn(-2 * a));
}

void paint_tool(Painting& painting, Vec3d location) {
    // Only this much of the holder is drawn. The tool is filed under the height of the holder's
    // lower face, so it covers what is filed lower.
    constexpr double shown_length = 9;
    const Vec3d tip = location - Vec3d(0, 0, corner_radius);
    const Vec3d nose = tip + Vec3d(0, 0, cutter_length);
    painting.add(
        nose.z, Painting::Layer::slope,
        cylinder(tip, cutter_radius, cutter_length) + cylinder(nose, holder_radius, shown_length));
}

std::string legend() {
    std::string text;
    // `x` is the right end of the sample, and the label starts 90 units further on. The first
    // entry spells out its type, from which the braced ones take theirs.
    for (const auto& [x, style, label] : {std::tuple(750, "limit", "machining limit"),
                                          {2600, "safe", "safe passes"},
                                          {4200, "hit", "colliding passes"},
                                          {6050, "tool", "cutter and holder"}}) {
        // The line styles have no fill and need only a stroke; the tool's style is filled, so it
        // gets a closed box.
        const bool is_line = std::string_view(style) != "tool";
        text += styled(style, format_text(is_line ? "M%d 5430h-320" : "M%d 5370h-220v120h220z", x));
        text += format_text("<text x=\"%d\" y=\"5480\">%s</text>\n", x + 90, label);
    }
    return text;
}

}  // namespace

std::string picture() {
    Painting painting;
    for (const kit::ModelPiece& piece : kit::read_facet_model(file("$TMP/facet.new"))) {
        for (const kit::ModelCell& cell : piece.cells()) paint_cell(painting, cell);
    }
    for (const kit::Polygon& limit : read_limits()) {
        Polyline3 points;
        for (const Vec2d point : limit) points.emplace_back(point, parting_height);
        painting.add(parting_height, Painting::Layer::line, styled("limit", path_of(points) + "z"));
    }
    const std::vector<Polyline3> colliding = read_cuts(colliding_toolpath);
    // Safe passes go in before colliding ones, so that at equal height the collisions stay
    // visible.
    paint_cuts(painting, "safe", read_cuts(safe_toolpath));
    paint_cuts(painting, "hit", colliding);
    paint_tool(painting, worst_location(colliding));
    return format_text(frame, painting.text() + legend());
}

}  // namespace fravel::example
