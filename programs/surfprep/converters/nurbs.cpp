#include "programs/surfprep/converters/nurbs.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/io/text.hpp"
#include "programs/surfprep/converters/converters.hpp"
#include "programs/surfprep/trimming/breakpoints.hpp"

namespace fravel::surfprep {
namespace {

using platform::TextReader;
using surface::NurbsDescription;
using surface::NurbsDirection;
using surface::ParameterBox;
using surface::Range;

/// From the parameters of the file to those of the work files.
struct Normalisation {
    float offset = 0;
    float factor = 1;

    [[nodiscard]] float operator()(float parameter) const { return (parameter + offset) * factor; }
};

/// Thresholds would swallow a short range, and the end of a long one would pass for a separator.
/// That one is only halved until it fits: a small face on it needs every digit of its parameters.
float factor_for(Range range) {
    constexpr double shortest = 0.001;
    if (range.span() < shortest) return 10000;
    float factor = 1;
    while (is_separator(range.span() * factor)) factor /= 2;
    return factor;
}

Normalisation read_normalised_range(TextReader& file, NurbsDirection& direction) {
    const Range range = read_range(file, "a parameter range").ascending();
    const Normalisation normalised{-range.start, factor_for(range)};
    direction.range = {0, normalised(range.end)};
    return normalised;
}

void read_knots(TextReader& file, NurbsDirection& direction, Normalisation normalised) {
    int count = 0;
    file.read("a knot count", count);
    const std::int64_t needed = std::int64_t{direction.pole_count} + direction.degree + 1;
    if (count != needed) file.fail(platform::format_text("%d knots, not %d", needed, count));
    surface::require_lines(file, count, "a knot count");

    direction.knots.resize(count);
    float previous = -1e8F;
    for (float& knot : direction.knots) {
        file.read("a knot", knot);
        knot = previous = std::max(normalised(knot), previous);
    }
    if (!direction.is_sound()) file.fail("knots and a degree that fit the poles");
}

double inner_span(const NurbsDirection& direction) {
    return double{direction.knots[direction.pole_count]} - direction.knots[direction.degree];
}

/// Gives knots that leave the surface no room a little, and says so.
void widen_if_collapsed(NurbsDirection& direction, std::string_view notice) {
    constexpr float least_span = 0.0001F;
    if (inner_span(direction) >= least_span) return;
    platform::console_list(notice);
    std::ranges::fill(std::span(direction.knots).subspan(direction.pole_count),
                      direction.knots[direction.degree] + least_span);
}

/// What the spans between the lines hold of a range.
std::vector<Range> spans_within(std::span<const float> lines, Range range) {
    std::vector<Range> spans;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (range.start >= lines[i] || range.end <= lines[i - 1]) continue;
        spans.push_back({std::max(lines[i - 1], range.start), std::min(lines[i], range.end)});
    }
    return spans;
}

/// facetmk leaves out a piece whose box is under 0.05 across, which would open a crack in the face.
/// The range of such a strip grows, within the surface, until it leaves room for normals too.
/// `point_at` takes a parameter of the range and a fraction of the other range.
template <class PointAt>
Range with_room(Range range, Range whole, PointAt point_at) {
    constexpr double negligible = 0.002;
    constexpr double narrow = 0.051;
    constexpr double roomy = 0.2;
    double width = 0;
    for (const double across : {0.5, 0.0, 1.0}) {
        const Vec3d middle = point_at(range.middle(), across);
        width = std::max(width, distance(point_at(range.start, across), middle) +
                                    distance(middle, point_at(range.end, across)));
        if (width >= narrow) return range;
    }
    if (width < negligible) return range;
    const double reach = range.span() * roomy / width / 2;
    return {static_cast<float>(std::max<double>(range.middle() - reach, whole.start)),
            static_cast<float>(std::min<double>(range.middle() + reach, whole.end))};
}

/// A whole cell whose box had to grow gets its outline as its limits.
surface::SurfacePiece with_room(surface::SurfacePiece piece, const ParameterBox& whole,
                                surface::CurrentSurface& surface) {
    const ParameterBox box = piece.box;
    const auto along_u = [&](double u, double at) { return surface.exact_point(u, box.v.at(at)); };
    const auto along_v = [&](double v, double at) { return surface.exact_point(box.u.at(at), v); };
    piece.box = {with_room(box.u, whole.u, along_u), with_room(box.v, whole.v, along_v)};
    if (piece.box != box && !piece.is_trimmed()) {
        const auto& [u, v] = box;
        piece.trim = {{u.start, v.start}, {u.end, v.start},   {u.end, v.end},
                      {u.start, v.end},   {u.start, v.start}, {separator, separator}};
    }
    return piece;
}

}  // namespace

NurbsDescription linusf(TextReader& file, const EntityHeader& header, surface::EndKnots end_knots,
                        surface::PoleStore& poles) {
    poles.lipolf(header.nu, header.nv, file);
    NurbsDirection u{.pole_count = header.nu};
    NurbsDirection v{.pole_count = header.nv};
    file.read("the two degrees", u.degree, v.degree);
    file.read("the two rational flags", u.rational_flag, v.rational_flag);
    const Normalisation in_u = read_normalised_range(file, u);
    const Normalisation in_v = read_normalised_range(file, v);

    const auto complete = [&](NurbsDirection& direction, Normalisation normalised,
                              std::string_view notice) {
        read_knots(file, direction, normalised);
        widen_if_collapsed(direction, notice);
        if (end_knots == surface::EndKnots::clamped) {
            surface::clamp_end_knots(direction.knots, direction.degree);
        }
    };
    complete(u, in_u, "cas1");
    complete(v, in_v, "cas2");

    const double aspect = inner_span(v) > 0 ? inner_span(u) / inner_span(v) : 1;
    return {std::move(u),
            std::move(v),
            {{in_u.offset, in_v.offset}, {in_u.factor, in_v.factor}, static_cast<float>(aspect)}};
}

std::vector<ParameterBox> ecnurp(const BreakpointLists& lines, const ParameterBox& box) {
    const std::vector<Range> rows = spans_within(lines.v, box.v);
    std::vector<ParameterBox> cells;
    for (const Range column : spans_within(lines.u, box.u)) {
        for (const Range row : rows) cells.push_back({column, row});
    }
    return cells;
}

NextHeader cvnurb(Conversion& entity, const EntityHeader& header, surface::NurbsWriter& out) {
    surface::CurrentSurface& surface = entity.surface;
    surface.load(linusf(entity.file, header, entity.options.curves.end_knots, surface.poles()));
    const auto& nurbs = std::get<NurbsDescription>(surface.shape());
    out.begin_surface(nurbs, surface.poles());

    const NextHeader next = entity.read_trimming_curves();
    const bool is_trimmed = entity.close_or_outline(nurbs.box());
    const BreakpointLists lines = extnoe(surface, entity.options.parnurbs);
    const auto write = [&](const ParameterBox& box, Polyline trim) {
        out.write(with_room({entity.attributes(), box, std::move(trim)}, nurbs.box(), surface));
    };
    if (is_trimmed) {
        entity.cut(lines, [&](CellPiece piece) {
            const ParameterBox box = piece.trim.empty() ? piece.cell : piece.extent;
            write(box, std::move(piece.trim));
        });
    } else {
        for (const ParameterBox& cell : ecnurp(lines, nurbs.box())) write(cell, {});
    }
    return next;
}

}  // namespace fravel::surfprep
