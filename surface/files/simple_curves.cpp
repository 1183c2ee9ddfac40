/*
 * Reads the curves and polynomial patches of a surface file, choosing the reader by the type in a
 * header that has already been read. Counts are checked against fixed limits before they size a
 * container, and a wrong value ends the reading through the file's own failure report. Polylines
 * are thinned after reading. A NURBS curve takes the most steps: its poles, degree, flag and range
 * come first, then the range is stretched, and only then are the knots read or made up to match
 * it.
 */
#include "surface/files/simple_curves.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "foundation/space/box.hpp"
#include "platform/io/text.hpp"
#include "support/run/errfuns.hpp"
#include "surface/geometry/polylines.hpp"
#include "surface/shapes/reading.hpp"

namespace fravel::surface {
namespace {

using platform::TextReader;
using platform::TextWriter;

constexpr int max_polyline_points = 15000;
constexpr int max_nurbs_poles = 20000;

void require_between(const TextReader& file, int value, int least, int most, const char* what) {
    if (value < least || value > most) {
        file.fail(platform::format_text("%s from %d to %d, not %d", what, least, most, value));
    }
}

Polyline3 polyline_of_size(const TextReader& file, int count, TextWriter* messages) {
    // A count that is too large has its own report, on the console and in the messages, and stops
    // the run here. The check further down is thus left with negative counts.
    if (count > max_polyline_points) {
        for (const std::string& line :
             {platform::list_line("Software error in subroutine litype2 "),
              platform::list_line(count, " : >", max_polyline_points)}) {
            platform::console_line(line);
            if (messages != nullptr) messages->write_line(line);
        }
        support::stop();
    }
    require_between(file, count, 0, max_polyline_points, "a point count");
    return Polyline3(count);
}

/// A short range leaves too few digits between close knots for the thresholds that look at them.
float range_stretch(Range range) {
    // A range from 0 to 20 is multiplied by 10 and one from 0 to 1 by 100, so that either spans at
    // least 100 unless it was shorter than 1.
    const float span = range.end - range.start;
    if (span >= 100) return 1;
    return span >= 10 ? 10 : 100;
}

std::vector<float> uniform_knots(const NurbsCurve& curve) {
    // Five poles of degree 3 give two spans: four knots at the start, one in the middle and four
    // at the end, nine in all, which is the pole count plus the degree plus 1.
    const int span_count = static_cast<int>(curve.poles.size()) - curve.degree;
    std::vector<float> knots(curve.degree + 1, curve.range.start);
    for (int i = 1; i < span_count; ++i) {
        knots.push_back(static_cast<float>(curve.range.at(static_cast<double>(i) / span_count)));
    }
    knots.insert(knots.end(), curve.degree + 1, curve.range.end);
    return knots;
}

std::vector<float> read_knots(TextReader& file, const NurbsCurve& curve, float stretch) {
    int count = 0;
    file.read("the knot count", count);
    // Made-up knots need no stretch, since they are spread over a range that the caller has
    // stretched already.
    if (count == 0) return uniform_knots(curve);

    const int needed = static_cast<int>(curve.poles.size()) + curve.degree + 1;
    if (count != needed) file.fail(platform::format_text("%d knots, not %d", needed, count));
    std::vector<float> knots(count);
    float previous = -1e8F;
    for (float& knot : knots) {
        file.read("a knot", knot);
        // A knot below the one before it is raised to it, so the result never descends. With a
        // stretch of 10, the knots 0, 1, 0.9 and 2 become 0, 10, 10 and 20.
        knot = previous = std::max(knot * stretch, previous);
    }
    return knots;
}

}  // namespace

void require_lines(const TextReader& file, std::int64_t count, std::string_view what) {
    // A line takes at least one byte, so a count above the bytes left cannot be true.
    if (count < 0 || count > file.bytes_left()) {
        file.fail(platform::format_text("%s that the file can hold, not %d", what, count));
    }
}

Polyline3 litype2(TextReader& file, int count, TextWriter* messages) {
    constexpr double relative_tolerance = 1e-5;
    constexpr double largest_tolerance = 1e-4;
    Polyline3 points = polyline_of_size(file, count, messages);
    for (Vec3& point : points) {
        file.read("a point u v", point.x, point.y);
        point = plausible(file, point);
    }
    const Box box = box_of(points);
    // The narrower side sets the tolerance: a box of 2 by 0.5 gives 0.000005, while one of 100 by
    // 50 would give 0.0005 and is held to 0.0001.
    const double extent = std::min(box.x.size(), box.y.size());
    return drop_needless_points(points, std::min(relative_tolerance * extent, largest_tolerance));
}

Polyline3 lity22(TextReader& file, int count, TextWriter* messages) {
    constexpr double tolerance = 0.001;
    Polyline3 points = polyline_of_size(file, count, messages);
    for (Vec3& point : points) {
        file.read("a point x y z", point.x, point.y, point.z);
        point = plausible(file, point);
    }
    return drop_needless_points(points, tolerance);
}

SimpleCurve lipolc(TextReader& file, EntityType type, int count) {
    require_between(file, count, 1, max_polynomial_poles, "a pole count");
    return {.type = type, .poles = read_poles(file, type, count)};
}

SimpleCurve lity5(TextReader& file, int count) {
    Range range;
    // The range stands before the poles in the file, so it has to be read before `lipolc` goes on
    // to them.
    file.read("the parameter range", range.start, range.end);
    SimpleCurve curve = lipolc(file, EntityType::PowerCurveRange, count);
    curve.range = range;
    return curve;
}

NurbsCurve read_nurbs_up_to_knots(TextReader& file, int count) {
    require_between(file, count, 1, max_nurbs_poles, "a pole count");
    NurbsCurve curve{.poles = std::vector<WeightedPole>(count)};
    for (WeightedPole& pole : curve.poles) pole = read_weighted_pole(file);

    file.read("the degree", curve.degree);
    // A degree needs at least one pole more than its own number, so four poles allow degree 3 at
    // most. This also keeps the span count of `uniform_knots` at 1 or more.
    require_between(file, curve.degree, 0, std::min(count - 1, max_nurbs_degree), "a degree");
    int rational_flag = 0;
    file.read("the rational flag", rational_flag);
    curve.rational = rational_flag == 1;
    file.read("the parameter range", curve.range.start, curve.range.end);
    return curve;
}

NurbsCurve linurc(TextReader& file, int count, NurbsReading reading) {
    NurbsCurve curve = read_nurbs_up_to_knots(file, count);
    // The poles are adjusted only now because the rational flag follows them in the file. Without
    // the flag, whatever weights were read are replaced by 1.
    for (WeightedPole& pole : curve.poles) {
        if (reading.exchanges_xy) std::swap(pole.point.x, pole.point.y);
        if (!curve.rational) pole.weight = 1;
    }
    const float stretch = reading.scales_range ? range_stretch(curve.range) : 1;
    // The range must be stretched before `read_knots`, which scales the knots by the same factor
    // or spreads them over this range.
    curve.range = {curve.range.start * stretch, curve.range.end * stretch};

    file.require_line("the unused second range");
    curve.knots = read_knots(file, curve, stretch);
    if (!knots_fit(curve.knots, curve.degree, count)) file.fail("ascending knots");
    // The curve must not be evaluated beyond its last knot, so a range that ends later is cut
    // there.
    curve.range.end = std::min(curve.range.end, curve.knots.back());
    if (reading.end_knots == EndKnots::clamped) clamp_end_knots(curve.knots, curve.degree);
    file.require_line("the unused second knot count");
    return curve;
}

SimpleCurve lity9(TextReader& file, int count, NurbsReading reading) {
    return {.type = EntityType::NurbsEntity, .nurbs = linurc(file, count, reading)};
}

std::optional<SimpleCurve> read_simple_curve(TextReader& file, const EntityHeader& header,
                                             NurbsReading reading, TextWriter* messages) {
    using enum EntityType;
    switch (header.type) {
        // For a curve this type means a polyline in u and v, although the same type denotes a
        // Bezier patch among surfaces.
        case BezierPatch: return SimpleCurve{header.type, litype2(file, header.nu, messages)};
        case Polyline3d: return SimpleCurve{header.type, lity22(file, header.nu, messages)};
        case BezierPoles:
        case PowerPatch:
        case BezierCurve: return lipolc(file, header.type, header.nu);
        case PowerCurveRange: return lity5(file, header.nu);
        case NurbsEntity: return lity9(file, header.nu, reading);
        // A type that is no simple curve is not an error here: nothing has been read, and the
        // caller can still handle the entity.
        default: return std::nullopt;
    }
}

Patch read_patch(TextReader& file, EntityType type, int row_length, int row_count) {
    require_between(file, row_length, 1, max_polynomial_poles, "a pole count");
    require_between(file, row_count, 1, max_polynomial_poles, "a pole count");
    // Each count is limited on its own, so the number of poles can reach the square of that limit.
    return {type, row_length, row_count, read_poles(file, type, row_length * row_count)};
}

}  // namespace fravel::surface
