/*
 * Builds a random trimmed face from a seed: a surface, loops in its unit square of parameters, and
 * the text and area that follow from both. One FaceDice feeds every step in a fixed order, so a
 * draw that is added or moved can change the faces of existing seeds. Lengths, area and collapsed
 * edges are measured while the parameters still run from 0 to 1; only copies are turned, shifted
 * and rescaled for the text. Neither a rigid motion nor a linear change of parameters alters an
 * area, so the measured value holds for the written face.
 */
#include "tests/kit/cad_faces.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "tests/kit/dice.hpp"
#include "tests/kit/shapes.hpp"
#include "tests/kit/surface_text.hpp"

namespace fravel::kit {
namespace {

using std::numbers::pi;

template <class Value>
struct Named {
    std::string name;
    Value value;
};

/// Curves end to end in the unit square: an outline counter-clockwise, a hole clockwise.
using Loop = std::vector<Nurbs>;
using Limits = std::vector<Loop>;

class FaceDice : public Dice {
public:
    using Dice::Dice;

    /// From 0 to `count` - 1.
    int one_of(int count) { return std::min(static_cast<int>(between(0, count)), count - 1); }

    /// Every order of magnitude is as likely.
    double size(double low, double high) { return low * std::pow(high / low, between(0, 1)); }
};

/// A quarter round along a straight edge; u follows the arc.
Nurbs fillet(double radius, double length) {
    Nurbs surface = nurbs_arc({}, radius, 0, pi / 2);
    // The arc's row of poles is appended once more and lifted to `length`; two rows of degree 1
    // make the straight direction.
    for (int i = 0; i < surface.nu; ++i) {
        surface.poles.push_back(surface.poles[i]);
        surface.poles.back().point.z = length;
    }
    surface.nv = 2;
    surface.degree_v = 1;
    surface.knots_v = even_knots(2, 1);
    return surface;
}

Nurbs free_form(FaceDice& dice, Vec2d size) {
    // Braces fix the order of the draws, which the arguments of a call would not. A B-spline of
    // degree d needs at least d + 1 poles, so there are 3 to 30 along u and 3 to 17 along v.
    const std::array degrees{2 + dice.one_of(4), 2 + dice.one_of(4)};
    const std::array counts{degrees[0] + 1 + dice.one_of(25), degrees[1] + 1 + dice.one_of(12)};
    return nurbs_hills(counts[0], counts[1], degrees[0], degrees[1],
                       {size, 0.15 * std::min(size.x, size.y)});
}

/// A free form with three sides: its last row of poles is one point.
Nurbs with_collapsed_edge(Nurbs surface) {
    // The middle pole of the last row, the third of five. It is copied because the loop overwrites
    // it.
    const Vec3d tip = surface.poles[surface.poles.size() - surface.nu / 2 - 1].point;
    for (int j = 0; j < surface.nv; ++j) {
        for (int i = 0; i < surface.nu; ++i) {
            Vec3d& point = surface.poles[j * surface.nu + i].point;
            // Row 0 stays and the last row goes all the way to the tip. As y is kept, that row
            // shrinks to one point only if its poles share one y.
            point = lerp(point, {tip.x, point.y, tip.z}, j / (surface.nv - 1.0));
        }
    }
    return surface;
}

Named<Nurbs> random_surface(FaceDice& dice) {
    const double size = dice.size(1, 60);
    // Ranges from a fiftieth of `size` to six times it, but never below 0.1, for both slender and
    // stubby shapes.
    const double other = std::max(size * dice.size(0.02, 6), 0.1);
    switch (dice.one_of(11)) {
        case 0:
        case 1: return {"plane", nurbs_plane({}, {5 * size, 0, 0}, {0, 5 * other, 0})};
        case 2: return {"cylinder", nurbs_cylinder({}, size, other)};
        case 3: return {"cone", nurbs_cone({}, size, size * dice.between(0.3, 0.9), other)};
        case 4: return {"apex", nurbs_cone({}, size, 0, other)};
        case 5: return {"sphere", nurbs_sphere({}, size / 2 + 0.5)};
        case 6:
            // The second number stays well below the first: 0.5 against 3 for a size of 1, at most
            // 18 against 62 for a size of 60.
            return {"torus", nurbs_torus({}, size + 2, std::max(size * dice.size(0.02, 0.3), 0.5))};
        case 7: return {"fillet", fillet(dice.size(0.2, 8), 4 * size)};
        case 8: return {"collapsed", with_collapsed_edge(free_form(dice, {3 * size, 3 * other}))};
        default: return {"free-form", free_form(dice, {3 * size, 3 * other})};
    }
}

// Turns about z, then passes the axes on, (x, y, z) to (z, x, y), so that the next call turns
// about another axis. Three calls with angle 0 give the point back.
Vec3d turned(Vec3d point, double angle) {
    const Vec2d plan = std::cos(angle) * point.xy() + std::sin(angle) * turned_left(point.xy());
    return {point.z, plan.x, plan.y};
}

/// Half of all faces keep to the axes, as in real parts.
Nurbs placed_anywhere(Nurbs surface, FaceDice& dice) {
    const double reach = dice.size(10, 2000);
    // Without a turn the three angles are still drawn, as zeros, so both cases use up the same
    // number of draws.
    const double turn = dice.heads() ? 2 * pi : 0;
    const std::array angles{dice.between(0, turn), dice.between(0, turn), dice.between(0, turn)};
    const Vec3d shift{dice.between(-reach, reach), dice.between(-reach, reach),
                      dice.between(-reach, reach)};
    for (Pole& pole : surface.poles) {
        for (const double angle : angles) pole.point = turned(pole.point, angle);
        pole.point += shift;
    }
    return surface;
}

/// The lengths of the two middle lines, roughly.
Vec2d extent_of(const Nurbs& surface) {
    constexpr int chords = 8;
    Vec2d extent;
    // A single chord would measure 0 along a closed direction, where its ends coincide, and
    // callers divide by these lengths.
    for (int k = 0; k < chords; ++k) {
        const double from = 1.0 * k / chords;
        const double to = from + 1.0 / chords;
        extent += {distance(textbook_point(surface, from, 0.5), textbook_point(surface, to, 0.5)),
                   distance(textbook_point(surface, 0.5, from), textbook_point(surface, 0.5, to))};
    }
    return extent;
}

Loop polygon(const std::vector<Vec2d>& corners) {
    Loop loop;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        // The remainder leads the last side back to the first corner. The order of the corners
        // sets the direction of the loop.
        loop.push_back(nurbs_polyline({{corners[k], 0}, {corners[(k + 1) % corners.size()], 0}}));
    }
    return loop;
}

Loop frame(Vec2d low, Vec2d high) {
    return polygon({low, {high.x, low.y}, high, {low.x, high.y}});
}

/// In one curve or several; clockwise when `turn` is negative.
Loop ellipse(Vec2d centre, Vec2d radii, double turn, int curves) {
    Loop loop;
    for (int k = 0; k < curves; ++k) {
        // A NURBS follows an affine map of its poles, so the unit arc becomes an exact ellipse. A
        // turn of -2 pi in two curves runs from 0 to -pi and on to -2 pi.
        loop.push_back(nurbs_arc({}, 1, turn * k / curves, turn * (k + 1) / curves));
        for (Pole& pole : loop.back().poles) {
            pole.point = {centre + Vec2d(radii.x * pole.point.x, radii.y * pole.point.y), 0};
        }
    }
    return loop;
}

/// Cubic curves of many spans, like those that approximate an intersection.
Loop blob(FaceDice& dice) {
    const int curves = 2 + dice.one_of(5);
    const int poles = 8 + dice.one_of(50);
    const int lobes = 2 + dice.one_of(4);
    const double swell = dice.between(0, 0.15);
    Loop loop(curves, {poles, 1, 3, 0, {}, even_knots(poles, 3)});
    for (int k = 0; k < curves; ++k) {
        for (int i = 0; i < poles; ++i) {
            // The last pole of a curve has the angle of the next one's first, so they meet. A
            // whole number of lobes closes the loop, and a radius of at most 0.33 + 0.15 = 0.48
            // keeps it in the unit square.
            const double angle = 2 * pi * (k + i / (poles - 1.0)) / curves;
            const double radius = 0.33 + swell * std::sin(lobes * angle);
            loop[k].poles.push_back(
                {{0.5 + radius * std::cos(angle), 0.5 + radius * std::sin(angle), 0}});
        }
    }
    return loop;
}

Limits perforated(FaceDice& dice, Vec2d extent) {
    const std::array counts{1 + dice.one_of(7), 1 + dice.one_of(7)};
    // The shorter side of a grid cell limits the radius, so holes stay apart: an extent of 100 by
    // 40 with 5 by 2 holes gives a room of 20 and radii up to 8.
    const double room = std::min(extent.x / counts[0], extent.y / counts[1]);
    Limits limits{frame({0, 0}, {1, 1})};
    for (int i = 0; i < counts[0]; ++i) {
        for (int j = 0; j < counts[1]; ++j) {
            const double radius = room * dice.size(0.03, 0.4);
            limits.push_back(ellipse({(i + 0.5) / counts[0], (j + 0.5) / counts[1]},
                                     {radius / extent.x, radius / extent.y}, -2 * pi,
                                     1 + dice.one_of(2)));
        }
    }
    return limits;
}

Loop along_knots(FaceDice& dice, const Nurbs& surface) {
    // Takes a copy, since repeated knots are dropped. The knots must ascend and have two different
    // values. With four values, a low index of 1 leaves 2 or 3 for the other, so the pair ascends.
    const auto two_of = [&dice](std::vector<double> knots) {
        knots.erase(std::unique(knots.begin(), knots.end()), knots.end());
        const int count = static_cast<int>(knots.size());
        const int low = dice.one_of(count - 1);
        return Vec2d(knots[low], knots[low + 1 + dice.one_of(count - 1 - low)]);
    };
    const Vec2d u = two_of(surface.knots_u);
    const Vec2d v = two_of(surface.knots_v);
    return frame({u.x, v.x}, {u.y, v.y});
}

Named<Limits> random_limits(FaceDice& dice, const Nurbs& surface) {
    const Vec2d extent = extent_of(surface);
    // In both parameters `a` lies at least 0.2 below `b`, so shapes drawn between them keep their
    // direction.
    const Vec2d a{dice.between(0.05, 0.4), dice.between(0.05, 0.4)};
    const Vec2d b{dice.between(0.6, 0.95), dice.between(0.6, 0.95)};
    const auto across = [&](double millimetres) {
        // Turns a length on the surface into a share of the unit square. The cap matters on small
        // surfaces: 3 across an extent of 5 would be 0.6 and becomes 0.3, so a strip from 0.4 ends
        // at 0.7.
        return Vec2d(std::min(millimetres / extent.x, 0.3), std::min(millimetres / extent.y, 0.3));
    };
    switch (dice.one_of(12)) {
        case 0: return {"border", {frame({0, 0}, {1, 1})}};
        case 1: return {"knot-lines", {along_knots(dice, surface)}};
        case 2: return {"seam-to-seam", {frame({0, a.y}, {1, b.y})}};
        case 3: return {"corner", {frame(a, {1, 1})}};
        case 4: return {"diagonal", {polygon({{0, 0}, {1, 0}, {1, 1}})}};
        case 5:
            return {"notched", {polygon({{0, 0}, {1, 0}, {1, 0.5}, {0.5, 0.5}, {0.5, 1}, {0, 1}})}};
        case 6: return {"holes", perforated(dice, extent)};
        case 7: return {"sliver", {polygon({a, b, b - Vec2d(across(dice.size(0.1, 3)).x, 0)})}};
        case 8: return {"strip", {frame({0, a.y}, {b.x, a.y + across(dice.size(0.02, 2)).y})}};
        case 9: return {"small", {ellipse(lerp(a, b, 0.5), across(dice.size(0.5, 3)), 2 * pi, 2)}};
        // The outer ellipse touches the borders of the square; the hole's radii stay below 0.4 and
        // so inside it.
        case 10:
            return {"ring",
                    {ellipse({0.5, 0.5}, {0.5, 0.5}, 2 * pi, 1),
                     ellipse({0.5, 0.5}, b / 2.4, -2 * pi, 2)}};
        default: return {"blob", {blob(dice)}};
    }
}

/// The area of the surface over a small square of parameters, divided by that of the square.
double stretch_at(const Nurbs& surface, Vec2d at) {
    constexpr double step = 1e-7;
    // Held back from 1, so that the forward steps below do not leave the unit square.
    at = {std::clamp(at.x, 0.0, 1 - step), std::clamp(at.y, 0.0, 1 - step)};
    const Vec3d point = textbook_point(surface, at.x, at.y);
    return length(cross(textbook_point(surface, at.x + step, at.y) - point,
                        textbook_point(surface, at.x, at.y + step) - point)) /
           (step * step);
}

/// The stretch summed along one v from `start` to the place, by Gauss's rule in each knot span.
double strip_to(const Nurbs& surface, double start, Vec2d place) {
    constexpr std::array<std::pair<double, double>, 3> rule{
        {{0.1127016653792583, 5.0 / 18}, {0.5, 8.0 / 18}, {0.8872983346207417, 5.0 / 18}}};
    double sum = 0;
    // Each knot span is summed by itself because the surface may be less smooth across a knot.
    // Knots 0, 0, 0.5, 1, 1 with a start of 0.2 and a place at 0.7 give the pieces 0.2 to 0.5 and
    // 0.5 to 0.7; the rest have no width.
    for (std::size_t k = 1; k < surface.knots_u.size(); ++k) {
        const double low = std::max(surface.knots_u[k - 1], start);
        const double width = std::min(surface.knots_u[k], place.x) - low;
        if (width <= 0) continue;
        for (const auto& [at, weight] : rule) {
            sum += weight * width * stretch_at(surface, {low + at * width, place.y});
        }
    }
    return sum;
}

/// By Green's theorem, on a fine polygon; the area of a hole is negative.
double area_inside(const Nurbs& surface, const Loop& loop) {
    const int chords = loop.size() > 2 ? 50 : 100;
    std::vector<Vec2d> corners;
    double start = 1;
    for (const Nurbs& curve : loop) {
        for (int k = 0; k <= chords; ++k) {
            const Vec3d place = textbook_point(curve, 1.0 * k / chords);
            corners.emplace_back(std::clamp(place.x, 0.0, 1.0), std::clamp(place.y, 0.0, 1.0));
            start = std::min(start, corners.back().x);
        }
    }
    double area = 0;
    // Beginning at the last corner closes the loop. Chords from one curve to the next bridge the
    // gaps.
    Vec2d from = corners.back();
    for (const Vec2d to : corners) {
        // A chord adds its rise in v times the strip to its left, so upward chords add and
        // downward ones subtract. With a stretch of 1 on the unit square, the right side gives 1
        // and the left side 0. Level chords would add nothing.
        if (to.y != from.y) area += (to.y - from.y) * strip_to(surface, start, lerp(from, to, 0.5));
        from = to;
    }
    return area;
}

/// The end of each curve misses the start of the next by up to `gap` in each parameter.
Loop with_gaps(Loop loop, Vec2d gap, FaceDice& dice) {
    for (Nurbs& curve : loop) {
        // Only the last pole moves, so each curve still starts where it was drawn. A gap of 0 uses
        // up the same draws.
        curve.poles.back().point += {dice.between(-gap.x, gap.x), dice.between(-gap.y, gap.y), 0};
    }
    return loop;
}

// Measures on the surface, since a side of the unit square has length even where it maps to one
// point, as at a cone's apex. The place at 0.37 is needed because a closed curve also ends where
// it starts. Gaps can lead out of the square, hence the clamps.
bool is_collapsed(const Nurbs& curve, const Nurbs& surface) {
    const auto point = [&](double t) {
        const Vec3d at = textbook_point(curve, t);
        return textbook_point(surface, std::clamp(at.x, 0.0, 1.0), std::clamp(at.y, 0.0, 1.0));
    };
    return distance(point(0), point(0.37)) + distance(point(0.37), point(1)) < 0.001;
}

/// Where the unit square lies in the parameters of the file.
struct Ranges {
    Vec2d start;
    Vec2d span{1, 1};
};

Named<Ranges> random_ranges(FaceDice& dice, Vec2d extent) {
    switch (dice.one_of(6)) {
        case 0: return {"unit", {}};
        // Centred on 0: an extent of 100 runs from -50 to 50.
        case 1: return {"lengths", {-0.5 * extent, extent}};
        case 2: return {"angle", {{pi, -extent.y}, {2 * pi, extent.y}}};
        case 3:
            return {"far",
                    {{dice.size(10, 2000), -dice.size(10, 2000)},
                     {dice.size(2, 50), dice.size(2, 50)}}};
        case 4: return {"tiny", {{}, {dice.size(0.0002, 0.1), dice.size(0.0002, 0.1)}}};
        default: return {"lopsided", {{}, {dice.size(100, 10000), dice.size(0.1, 1)}}};
    }
}

std::string curve_text(Nurbs curve, const Ranges& ranges, FaceDice& dice) {
    // Changes only the written direction, as the area is measured on the loop itself. Reversing
    // the poles alone retraces the same curve only if the knots are symmetric.
    if (dice.one_of(4) == 0) std::ranges::reverse(curve.poles);
    for (Pole& pole : curve.poles) {
        const Vec2d place(ranges.span.x * pole.point.x, ranges.span.y * pole.point.y);
        pole.point = {ranges.start + place, 0};
    }
    const std::array range{dice.between(-100, 100), dice.size(0.5, 200)};
    // A linear change of the knots leaves the shape of the curve alone.
    for (double& knot : curve.knots_u) knot = range[0] + range[1] * knot;
    // Two end points can stand only for a straight curve, so higher degrees must be written in
    // full.
    if (curve.degree_u > 1 || dice.heads()) return nurbs_text(exchanged(curve));
    return uv_polyline_text({curve.poles.front().point.xy(), curve.poles.back().point.xy()});
}

}  // namespace

CadFace cad_face(std::uint32_t seed) {
    FaceDice dice(seed);
    const Named<Nurbs> shape = random_surface(dice);
    const Named<Limits> limits = random_limits(dice, shape.value);
    const Vec2d extent = extent_of(shape.value);
    const auto [ranges_name, ranges] = random_ranges(dice, extent);
    const double gap = dice.heads() ? dice.size(0.0001, 0.02) : 0;

    Nurbs surface = placed_anywhere(shape.value, dice);
    // The same mapping as curve_text applies to the poles of the curves; if the two differed, the
    // loops would shift on the surface.
    for (double& knot : surface.knots_u) knot = ranges.start.x + ranges.span.x * knot;
    for (double& knot : surface.knots_v) knot = ranges.start.y + ranges.span.y * knot;
    CadFace face{
        shape.name + " " + limits.name + " " + ranges_name + (gap > 0 ? " gaps" : " tight"),
        nurbs_text(surface)};
    for (const Loop& drawn : limits.value) {
        // The gap is a length, so dividing by the extent turns it into parameters.
        const Loop loop = with_gaps(drawn, {gap / extent.x, gap / extent.y}, dice);
        for (const Nurbs& curve : loop) {
            // Some systems write no curve for an edge that has collapsed.
            if (is_collapsed(curve, shape.value) && dice.heads()) continue;
            face.text += curve_text(curve, ranges, dice);
        }
        // Counts the whole loop, with its gaps and with curves left out of the text. Clockwise
        // holes reduce the sum.
        face.area += area_inside(shape.value, loop);
    }
    return face;
}

}  // namespace fravel::kit
