/*
 * Turns single Eureka records into entities of the output. The marker line gives the sizes as
 * words, and the numbers after it are taken strictly in file order from the shared reader, so a
 * read left out or moved shifts all that follow. Counts are checked before tables are filled,
 * knots are completed at both ends, and the result is written as a NURBS or as Bezier points.
 * Limits belong to the surface before them, so whether that surface was abandoned or rational is
 * kept between calls.
 */
#include "programs/cadconv/translators/eureka_records.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/io/text.hpp"
#include "programs/cadconv/dialogue/ansi.hpp"
#include "programs/cadconv/files/cad_input.hpp"
#include "support/text/charfuns.hpp"

namespace fravel::cadconv {
namespace {

using platform::TextReader;

constexpr int most_poles = 10000;
constexpr int most_interior_knots = 1000;
constexpr int cubic = 3;
constexpr int edge_count = 4;

constexpr std::string_view u_knots_full = " Tableau tu : maxi : ";
constexpr std::string_view v_knots_full = " Tableau tv : maxi : ";
constexpr std::string_view poles_full = " Tableau npol maxi : ";
constexpr std::string_view reading_surface = " Lecture de la surface : ";
constexpr std::string_view reading_curve = " Lecture de la courbe : ";

/// The integer that is word `place` of a record line, counted from 1.
int integer_word(std::string_view line, std::size_t place, const TextReader& input) {
    // The last word returned is taken as word `place`, so `decmot` must stop after that many.
    const std::vector<std::string_view> words = support::decmot(line, place);
    int value = 0;
    if (words.size() < place || !parse_values(words.back(), value)) {
        input.fail(platform::format_text("an integer as word %d of the record line", place));
    }
    return value;
}

/// Two lines that take the place of those of the record before.
void show_progress(std::string_view caption, int number, std::string_view line) {
    AnsiConsole().ansimove(ScreenAxis::down, -2);
    platform::console_line(platform::layout(caption, platform::field_i(number, 5)));
    platform::console_line(line);
}

std::string_view without_last_character(std::string_view line) {
    line = platform::trim_right(line);
    // For an empty line the size wraps round to the largest value, which `substr` clips, giving an
    // empty view.
    return line.substr(0, line.size() - 1);
}

/// Says so when the count is beyond the limit.
bool fits(std::string_view table_full, int limit, std::int64_t count) {
    // The count is 64 bits wide so that a product of two pole counts arrives here without
    // overflow.
    if (count > limit) platform::console_list(table_full, limit, " atteint : ", count);
    return count <= limit;
}

/// A count, then that many integers in fields of 4 characters, 10 to a line.
void skip_integer_block(TextReader& input) {
    constexpr int per_line = 10;
    constexpr std::size_t width = 4;
    constexpr std::string_view expected = "integers of four columns";

    int count = 0;
    read_values(input, "the count of a block of integers", count);
    // A count of 23 reads three lines, with 10, 10 and 3 fields; a count of 0 or less reads none.
    // The values are checked and dropped, which only moves the reader past the block.
    for (int left = count; left > 0; left -= per_line) {
        const std::string_view line = input.require_line(expected);
        for (int i = 0; i < std::min(left, per_line); ++i) {
            if (!platform::read_i(platform::columns(line, i * width, width))) input.fail(expected);
        }
    }
}

/// One list-directed read, or none for a count below 1.
std::vector<float> read_reals(TextReader& input, std::int64_t count, std::string_view expected) {
    if (count <= 0) return {};
    // The count comes from the file, so it is checked before a table is sized by it.
    check_count(input, count);
    std::vector<float> values(static_cast<std::size_t>(count));
    read_values(input, expected, values);
    return values;
}

/// The file lists only the knots between the two ends. Nothing when they are too many.
std::optional<std::vector<float>> read_interior_knots(TextReader& input, int pole_count, int degree,
                                                      std::string_view table_full) {
    // With 7 poles of degree 3, the file lists 7 - 3 - 1 = 3 knots.
    const std::int64_t count = std::int64_t{pole_count} - degree - 1;
    if (!fits(table_full, most_interior_knots, count)) return std::nullopt;
    return read_reals(input, count, "knots");
}

// Passing means at least one pole and an interior knot count that is not negative.
void check_degree(const TextReader& input, int pole_count, int degree) {
    if (degree < 0 || degree >= pole_count) input.fail("more poles than the degree");
}

// Repeats each end of the range degree + 1 times round the interior knots. For 7 poles of degree 3
// that makes 4 + 3 + 4 = 11 knots, the 7 + 3 + 1 that a B-spline needs.
NurbsDirection clamped(int pole_count, int degree, std::span<const float> interior_knots) {
    NurbsDirection direction{.pole_count = pole_count, .degree = degree};
    std::vector<float>& knots = direction.knots;
    knots.assign(degree + 1, direction.range.start);
    knots.insert(knots.end(), interior_knots.begin(), interior_knots.end());
    knots.insert(knots.end(), degree + 1, direction.range.end);
    return direction;
}

Nurbs clamped_curve(std::vector<WeightedPole> poles, int degree,
                    std::span<const float> interior_knots) {
    // Taken before the poles are moved into the result. A curve is kept as a surface with a single
    // pole in v.
    const auto count = static_cast<int>(poles.size());
    return {.u = clamped(count, degree, interior_knots),
            .v = {.pole_count = 1, .degree = 1, .range = {0, 0}},
            .poles = std::move(poles)};
}

bool read_rational(TextReader& input) {
    constexpr int three_coordinates = 3;
    int coordinates = 0;
    read_values(input, "the rational indicator", coordinates);
    // An indicator of 3 means poles x y z; any other value means x y z w.
    return coordinates != three_coordinates;
}

/// The file holds a rational pole multiplied by its weight.
WeightedPole read_weighted_pole(TextReader& input) {
    Vec3 weighted;
    float weight = 0;
    read_values(input, "a pole x y z w", weighted.x, weighted.y, weighted.z, weight);
    // Must come before the division: 2 4 6 with weight 2 becomes the point 1 2 3, and a weight of
    // 0 has no point.
    if (weight == 0) input.fail("a weight other than 0");
    return {Vec3(plausible(input, weighted / weight)), weight};
}

std::vector<WeightedPole> read_poles(TextReader& input, int count, bool rational) {
    std::vector<WeightedPole> poles;
    while (std::ssize(poles) < count) {
        poles.push_back(rational ? read_weighted_pole(input)
                                 : WeightedPole{read_point<Vec3>(input)});
    }
    return poles;
}

NurbsLabels labels_under(std::string_view header) {
    return {.header = std::string(header),
            .degrees = "(degre u v)",
            .rational = "(ration. u v)",
            .u_range = "(udeb ufin)",
            .v_range = "(vdeb vfin)",
            .u_knots = "(# noeuds u)",
            .v_knots = "(# noeuds v)"};
}

// Two poles make a straight segment and three a curve of degree 2, with no knots to write.
void write_short_curve(LabelledFile& output, std::span<const Vec3> poles) {
    write_points(output, {static_cast<int>(poles.size()), 1, EntityType::BezierCurve},
                 "(E110          no inv)", poles);
}

std::vector<Vec3> read_uv_poles(TextReader& input, int count) {
    // One read of 2 * count numbers, so every u has its v at the next index; z is set to 0.
    const std::vector<float> values = read_reals(input, 2 * std::int64_t{count}, "pairs u v");
    std::vector<Vec3> poles;
    for (std::size_t i = 0; i < values.size(); i += 2) {
        poles.push_back(plausible(input, Vec3(values[i], values[i + 1], 0)));
    }
    return poles;
}

}  // namespace

// The parameter range of the surface being limited; the unit square stands when the record gives
// no outer curves.
struct EurekaRecords::Rectangle {
    Vec2 low{0, 0};
    Vec2 high{1, 1};

    /// Edge 0 to 3, counter-clockwise from the low corner.
    [[nodiscard]] std::array<Vec3, 2> edge(int index) const {
        const std::array<Vec3, edge_count> corners{
            {{low.x, low.y, 0}, {high.x, low.y, 0}, {high.x, high.y, 0}, {low.x, high.y, 0}}};
        // The remainder closes the loop: edge 3 runs from corner 3 back to corner 0.
        return {corners[index], corners[(index + 1) % edge_count]};
    }
};

void EurekaRecords::convert_surface(std::string_view line) {
    ++tally_.surfaces.read;
    // Set before anything can go wrong, so that each early return leaves the surface marked as
    // abandoned; it is cleared only once the surface is written.
    surface_abandoned_ = true;
    // The count in v comes first here, unlike in the record of a pole grid.
    const int nv = integer_word(line, 1, input_);
    const int nu = integer_word(line, 2, input_);
    const int u_degree = integer_word(line, 4, input_);
    const int v_degree = integer_word(line, 7, input_);
    check_degree(input_, nu, u_degree);
    check_degree(input_, nv, v_degree);
    skip_integer_block(input_);
    skip_integer_block(input_);

    const auto u_knots = read_interior_knots(input_, nu, u_degree, u_knots_full);
    // Leaves the reader in the middle of the record; the caller then passes over the remaining
    // lines until the next marker.
    if (!u_knots) return;
    const auto v_knots = read_interior_knots(input_, nv, v_degree, v_knots_full);
    if (!v_knots) return;
    surface_rational_ = read_rational(input_);
    show_progress(reading_surface, tally_.surfaces.read, platform::trim_right(line));
    // After this test the product of the two counts is at most 10000, so the plain `int` product
    // below cannot overflow.
    if (!fits(poles_full, most_poles, std::int64_t{nu} * nv)) return;

    Nurbs surface{.u = clamped(nu, u_degree, *u_knots),
                  .v = clamped(nv, v_degree, *v_knots),
                  .poles = read_poles(input_, nu * nv, surface_rational_)};
    surface.set_rational(surface_rational_);
    write_nurbs(output_, surface, labels_under("(NURBS 128)"));
    surface_abandoned_ = false;
    ++tally_.surfaces.converted;
}

// Reads the outer boundary and then the inner ones. Everything is read even after an abandoned
// surface, when nothing is written, so that the reader stays in step with the file.
void EurekaRecords::convert_limits(std::string_view line) {
    const bool has_outer_curves = integer_word(line, 2, input_) == 1;
    const int outer_count = integer_word(line, 3, input_);
    const int inner_count = integer_word(line, 4, input_);
    const int lines_before_inner = integer_word(line, 5, input_);

    Rectangle rectangle;
    if (has_outer_curves) {
        read_values(input_, "the ranges of u and v", rectangle.low.x, rectangle.high.x,
                    rectangle.low.y, rectangle.high.y);
        for (int i = 0; i < outer_count; ++i) convert_boundary(rectangle, 1);
        // Without inner curves there are no such lines to pass; the branch below skips them in
        // either case.
        if (inner_count != 0) skip_lines(input_, lines_before_inner);
    } else {
        skip_lines(input_, lines_before_inner);
        // With no outer curves in the record, the four sides of the unit square become the outer
        // boundary.
        for (int i = 0; i < edge_count; ++i) write_boundary(rectangle.edge(i));
    }
    for (int i = 0; i < inner_count; ++i) convert_boundary(rectangle, 0);
}

// The count decides the form: negative names a side of the rectangle, 0 and 1 give no curve, 2 and
// 3 are plain Bezier poles, and from 4 on it is a cubic spline with knots.
void EurekaRecords::convert_boundary(const Rectangle& rectangle, int lines_before_knots) {
    int count = 0;
    read_values(input_, "the count of a boundary curve", count);
    check_count(input_, count, -edge_count);
    // A count of -1 gives edge 0 and -4 gives edge 3.
    if (count < 0) return write_boundary(rectangle.edge(-count - 1));
    if (count < 2) return;
    if (count <= cubic) return write_boundary(read_uv_poles(input_, count));

    skip_lines(input_, lines_before_knots);
    // Four poles have no interior knots and nothing is read for them; 6 poles have 2.
    const std::vector<float> knots = read_reals(input_, count - cubic - 1, "knots");
    std::vector<WeightedPole> poles;
    // The surface file holds the poles of a trimming spline as v u.
    for (const Vec3 pair : read_uv_poles(input_, count)) poles.push_back({{pair.y, pair.x, 0}});

    Nurbs curve = cubic_curve(std::move(poles), knots);
    // The boundary record has no indicator of its own here, so the one last read with a surface is
    // used.
    curve.set_rational(surface_rational_);
    if (!surface_abandoned_) write_eureka_curve(output_, curve);
}

/// The limits of an abandoned surface are dropped: they would trim the surface before it.
void EurekaRecords::write_boundary(std::span<const Vec3> poles) {
    if (!surface_abandoned_) write_short_curve(output_, poles);
}

void EurekaRecords::convert_pole_grid(std::string_view line) {
    ++tally_.pole_grids.read;
    const int nu = integer_word(line, 1, input_);
    const int nv = integer_word(line, 3, input_);
    check_grid(input_, nu, nv);
    show_progress(reading_surface, tally_.pole_grids.read, without_last_character(line));

    std::vector<Vec3> poles;
    while (std::ssize(poles) < std::int64_t{nu} * nv) poles.push_back(read_point<Vec3>(input_));
    write_points(output_, {nu, nv, EntityType::BezierPoles}, "Surface de Bezier", poles);
    // The grid is now the surface that a following limits record trims.
    surface_abandoned_ = false;
    ++tally_.pole_grids.converted;
}

void EurekaRecords::convert_curve(std::string_view line) {
    constexpr int kind_with_extra_line = 3;
    constexpr int fewest_spline_poles = 3;

    ++tally_.curves.read;
    const int count = integer_word(line, 1, input_);
    const int degree = integer_word(line, 3, input_);
    const int kind = integer_word(line, 11, input_);
    // One or two poles are written as points without their degree, so only the presence of a pole
    // is checked for them.
    check_degree(input_, count, count < fewest_spline_poles ? 0 : degree);
    skip_lines(input_, kind == kind_with_extra_line ? 3 : 2);

    // For 2 poles of degree 3 the count comes to -2, which reads no knots.
    const auto knots = read_interior_knots(input_, count, degree, u_knots_full);
    if (!knots) return;
    const bool rational = read_rational(input_);
    if (!fits(poles_full, most_poles, count)) return;
    show_progress(reading_curve, tally_.curves.read, without_last_character(line));

    std::vector<WeightedPole> poles = read_poles(input_, count, rational);
    if (count < fewest_spline_poles) {
        std::vector<Vec3> points(poles.size());
        // The weights are left out: with two weights of the same sign the curve is still the
        // segment between its poles.
        std::ranges::transform(poles, points.begin(), &WeightedPole::point);
        write_short_curve(output_, points);
    } else {
        Nurbs curve = clamped_curve(std::move(poles), degree, *knots);
        curve.u.rational_flag = rational ? 1 : 0;
        write_eureka_curve(output_, curve);
    }
    ++tally_.curves.converted;
}

// Needs 4 interior knots fewer than there are poles in number: 6 poles go with 2 knots, which
// makes 4 + 2 + 4 = 10 in all.
Nurbs cubic_curve(std::vector<WeightedPole> poles, std::span<const float> interior_knots) {
    return clamped_curve(std::move(poles), cubic, interior_knots);
}

// Trimming splines and free curves both go out through here, under the same header.
void write_eureka_curve(LabelledFile& output, const Nurbs& curve) {
    write_nurbs(output, curve, labels_under("(NURBS 126,  invert)"));
}

}  // namespace fravel::cadconv
