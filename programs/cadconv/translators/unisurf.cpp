/*
 * Turns the records of a listing into patches, curves and polylines. The shared translator hands a
 * line to `convert_record`, which picks the kind of record by its mark, reads the counts on that
 * line and takes the remaining points from the lines below. The first point of a patch or Bezier
 * curve stands on the record line itself, that of a polyline does not. Restrictions have no mark:
 * they are read for as long as a count line follows, and the first other line is given back to the
 * input.
 */
#include "programs/cadconv/translators/unisurf.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/io/text.hpp"
#include "programs/cadconv/files/cad_input.hpp"
#include "programs/cadconv/files/entity_writer.hpp"
#include "programs/cadconv/jobs/job_translator.hpp"

namespace fravel::cadconv {
namespace {

using platform::TextReader;
using platform::TextWriter;

constexpr HeaderLayout starred_header{.decimals = 3, .remark = "  *"};
constexpr HeaderLayout restriction_header{.decimals = 3};
constexpr PointLayout curve_layout{.width = 13, .decimals = 6};
constexpr PointLayout restriction_layout{.width = 10, .decimals = 7};

/// The text between the parentheses. Without the closing one its last number may be cut off.
std::string_view point_text(std::string_view line) {
    const std::string_view opened = after(line, '(');
    return holds(opened, ")") ? before(opened, ')') : std::string_view();
}

Vec3d point_of(std::string_view line, const TextReader& input) {
    Vec3d point;
    if (!parse_values(point_text(line), point.x, point.y, point.z)) input.fail("a point (x,y,z)");
    return plausible(input, point);
}

Vec3d next_point(TextReader& input) {
    return point_of(input.require_line("a point (x,y,z)"), input);
}

Vec2 next_uv_point(TextReader& input) {
    constexpr std::string_view expected = "a point (u,v)";
    Vec2 point;
    if (!parse_values(point_text(input.require_line(expected)), point.x, point.y)) {
        input.fail(expected);
    }
    return plausible(input, point);
}

void convert_patch(std::string_view line, TextReader& input, TextWriter& output) {
    int nu = 0;
    int nv = 0;
    if (!parse_values(after(line, '/'), nu, nv)) input.fail("two counts behind \"/\"");
    check_grid(input, nu, nv);

    write_header(output, {nu, nv, EntityType::BezierPatch}, starred_header);
    // The product is taken in 64 bits, as two large counts could overflow an int. For 4 by 4, pole
    // 0 comes from the record line and 15 more lines are read.
    for (std::int64_t i = 0; i < std::int64_t{nu} * nv; ++i) {
        const Vec3d pole = i == 0 ? point_of(line, input) : next_point(input);
        output.write_list(pole.x, pole.y, pole.z);
    }
}

// " 12," is a count line. ":L/4," is not, because of its ":" and "/", and "(0.5,1)" is not,
// because of its "("; so neither a polyline record nor a point passes for a count.
bool is_count_line(std::string_view line) {
    return holds(line, ",") && !holds(line, "(") &&
           before(line, ',').find_first_not_of(" 0123456789") == std::string_view::npos;
}

/// The number of points of the next restriction; 0 when none follows.
int next_restriction_size(TextReader& input) {
    const std::optional<std::string_view> line = input.next_line();
    if (!line || !is_count_line(*line)) {
        // The line may open the next record, so it must be readable again, or that record would be
        // lost.
        input.backspace();
        return 0;
    }
    int count = 0;
    if (!parse_values(*line, count)) input.fail("the count of a restriction");
    return count;
}

void convert_restrictions(TextReader& input, TextWriter& output) {
    // A size of 0 ends the loop, whether it was read from a line "0," or no count line follows.
    while (const int count = next_restriction_size(input)) {
        write_header(output, {count, 0, EntityType::BezierPatch}, restriction_header);
        for (int i = 0; i < count; ++i) {
            write_point(output, Vec3d(next_uv_point(input), 0), restriction_layout);
        }
    }
}

/// The whole number before the first comma.
int curve_point_count(std::string_view line, const TextReader& input) {
    const std::string_view head = platform::trim_right(before(line, ','));
    // Takes the run of number characters at the end of the text: ":C/4" gives "4". When there is
    // no other character, the search yields npos, and npos + 1 wraps to 0, so the whole text is
    // taken. Sign and point belong to the run, so that ":C/-4" yields "-4" and does not pass for
    // 4.
    const std::string_view number = head.substr(head.find_last_not_of("-.0123456789") + 1);
    int count = 0;
    if (!holds(line, ",") || !parse_values(number, count)) input.fail("a count before \",\"");
    check_count(input, count);
    return count;
}

void copy_points(TextReader& input, int count, TextWriter& output) {
    for (int i = 0; i < count; ++i) write_point(output, next_point(input), curve_layout);
}

Converted convert_record(std::string_view line, Selection selection, TextReader& input,
                         TextWriter& output) {
    if (selection.surfaces && holds(line, ":K/")) {
        convert_patch(line, input, output);
        return Converted::surface;
    }
    if (selection.surfaces && holds(line, "KR/")) {
        convert_patch(line, input, output);
        convert_restrictions(input, output);
        return Converted::surface;
    }
    if (selection.curves && holds(line, ":C/")) {
        const int count = curve_point_count(line, input);
        write_header(output, {count, 0, EntityType::BezierPatch}, starred_header);
        write_point(output, point_of(line, input), curve_layout);
        copy_points(input, count - 1, output);
        return Converted::curve;
    }
    if (selection.curves && holds(line, ":L/")) {
        const int count = curve_point_count(line, input);
        write_header(output, {count, 1, EntityType::Polyline3d}, starred_header);
        copy_points(input, count, output);
        return Converted::curve;
    }
    // Also reached by a record whose kind is not selected.
    return Converted::nothing;
}

void report_missing(std::string_view name) {
    platform::console_list("??? ", name, " ???");
}

}  // namespace

void unifrv() {
    run_translator({.interface = Interface::unisurf,
                    .title = " Interface UNISURF -> FRAVEL.",
                    .input_prompt = " Nom du fichier unisurf : ",
                    .output_prompt = " Nom du fichier au format fravel : ",
                    .report_missing = report_missing,
                    .convert = convert_record});
}

}  // namespace fravel::cadconv
