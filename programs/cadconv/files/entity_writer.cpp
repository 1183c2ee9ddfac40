/*
 * Writes headers, points and NURBS entities, either as plain fields or as labelled lines. Both
 * NURBS writers keep one order: header, poles with their weights, degrees, rational flags, the two
 * ranges, then the knots of each direction behind their count. The labelled forms set a label
 * first and then write the line that uses it up, so the two calls must stay together.
 */
#include "programs/cadconv/files/entity_writer.hpp"

namespace fravel::cadconv {
namespace {

using platform::field_f;
using platform::field_i;
using platform::TextWriter;

EntityHeader header_of(const Nurbs& nurbs) {
    return {nurbs.u.pole_count, nurbs.v.pole_count, EntityType::NurbsEntity};
}

}  // namespace

void write_header(TextWriter& output, EntityHeader header, HeaderLayout layout) {
    // The fields are written apart, so a number that outgrows its width does not run into its
    // neighbour.
    output.write_line_apart(field_i(header.nu, 4), field_i(header.nv, 4),
                            field_i(code_of(header.type), 4),
                            field_f(header.value, 10, layout.decimals), layout.remark);
}

void write_point(TextWriter& output, Vec3d point, PointLayout layout) {
    const auto field = [layout](double value) {
        return field_f(value, layout.width, layout.decimals);
    };
    output.write_line_apart(field(point.x), field(point.y), field(point.z));
}

void write_nurbs(TextWriter& output, const Nurbs& nurbs, HeaderLayout header) {
    const auto wide = [](double value) { return field_f(value, 16, 7); };
    const auto& [u, v, poles] = nurbs;

    write_header(output, header_of(nurbs), header);
    // The poles go out in their stored order, one to a line with the weight last. Nothing here
    // compares their number with the header's counts, so the caller must keep the two in step.
    for (const auto& [point, weight] : poles) {
        output.write_line_apart(wide(point.x), wide(point.y), wide(point.z), wide(weight));
    }
    output.write_line_apart(field_i(u.degree, 5), field_i(v.degree, 5));
    output.write_line_apart(field_i(u.rational_flag, 5), field_i(v.rational_flag, 5));
    // Both ranges come before any knots, hence two loops over the directions instead of one.
    for (const NurbsDirection* direction : {&u, &v}) {
        output.write_line_apart(wide(direction->range.start), field_f(direction->range.end, 14, 7));
    }
    for (const NurbsDirection* direction : {&u, &v}) {
        // The count comes first so that a reader knows how many knot lines follow. For a curve,
        // `v` has no knots and leaves just a line with 0.
        output.write_line_apart(field_i(std::ssize(direction->knots), 5));
        for (const float knot : direction->knots) output.write_line_apart(wide(knot));
    }
}

void write_nurbs(LabelledFile& output, const Nurbs& nurbs, const NurbsLabels& labels) {
    const auto write_range = [&](const NurbsDirection& direction, std::string_view label) {
        sdetiq(output, label);
        sdwr2(output, direction.range.start, direction.range.end);
    };
    const auto write_knots = [&](const NurbsDirection& direction, std::string_view label) {
        // The label falls on the line of the count; the knots below it have none.
        sdetiq(output, label);
        sdwi1(output, static_cast<int>(direction.knots.size()));
        for (const float knot : direction.knots) sdwr1(output, knot);
    };

    sdetiq(output, labels.header);
    sdwsep(output, header_of(nurbs));
    // This label goes to the first pole alone. With no poles it would stay pending until the next
    // `sdetiq` replaces it.
    sdetiq(output, labels.poles);
    for (const auto& [point, weight] : nurbs.poles) {
        sdwr4(output, point.x, point.y, point.z, weight);
    }
    sdetiq(output, labels.degrees);
    sdwi2(output, nurbs.u.degree, nurbs.v.degree);
    sdetiq(output, labels.rational);
    sdwi2(output, nurbs.u.rational_flag, nurbs.v.rational_flag);
    write_range(nurbs.u, labels.u_range);
    write_range(nurbs.v, labels.v_range);
    write_knots(nurbs.u, labels.u_knots);
    write_knots(nurbs.v, labels.v_knots);
}

void write_points(LabelledFile& output, EntityHeader header, std::string_view label,
                  std::span<const Vec3> points) {
    // The label ends up on the header line, and the points follow without one. The header is
    // written as given, so its counts have to match the points.
    sdetiq(output, label);
    sdwsep(output, header);
    for (const Vec3 point : points) sdwr3(output, point.x, point.y, point.z);
}

}  // namespace fravel::cadconv
