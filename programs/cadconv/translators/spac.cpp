/*
 * Turns the records of a pole file into output entities, one record line at a time. `spcfrv` hands
 * `convert_record` to the shared translator; on a keyword it reads the counts behind "=", writes a
 * header and copies the poles, leaving the input behind the record's closing line. `spac_grid` and
 * `read_spac_poles` also serve the Missler translator, which calls them in that order because the
 * counts steer the reading.
 */
#include "programs/cadconv/translators/spac.hpp"

#include "programs/cadconv/files/cad_input.hpp"
#include "programs/cadconv/files/entity_writer.hpp"
#include "programs/cadconv/jobs/job_translator.hpp"

namespace fravel::cadconv {
namespace {

using platform::TextReader;
using platform::TextWriter;

constexpr HeaderLayout starred_header{.decimals = 3, .remark = "  *"};
constexpr HeaderLayout plain_header{.decimals = 3};
constexpr PointLayout pole_layout{.width = 13, .decimals = 5};

std::string_view count_field(std::string_view line, std::size_t width) {
    return leading_field(after(line, '='), width, support::NumberKind::integer);
}

int curve_pole_count(std::string_view line, const TextReader& input) {
    int count = 0;
    if (!parse_values(count_field(line, 4), count)) input.fail("\"=\" and a count");
    check_count(input, count);
    return count;
}

void copy_poles(TextReader& input, SpacGrid grid, TextWriter& output) {
    read_spac_poles(input, grid, [&](Vec3 pole) { write_point(output, pole, pole_layout); });
}

void copy_uv_poles(TextReader& input, int count, TextWriter& output) {
    for (int i = 0; i < count; ++i) {
        Vec2 pole;
        read_values(input, "a pole u v", pole.x, pole.y);
        // Output points have three coordinates, so a pole in (u,v) is written with 0 as its third.
        write_point(output, Vec3d(plausible(input, pole), 0), pole_layout);
    }
    skip_lines(input, 1);
}

Converted convert_record(std::string_view line, Selection selection, TextReader& input,
                         TextWriter& output) {
    // None of the three keywords occurs inside another, so the order of these tests does not
    // matter: "CUV,POLES" does not contain "C,POLES".
    if (selection.surfaces && holds(line, spac_patch_keyword)) {
        const SpacGrid grid = spac_grid(line, input);
        // The record line names the rows first, the header the poles of a row: "S,POLES= 2 3"
        // gives 3, then 2.
        write_header(output, {grid.poles_per_row, grid.rows, EntityType::BezierPoles},
                     starred_header);
        copy_poles(input, grid, output);
        return Converted::surface;
    }
    if (selection.curves && holds(line, "C,POLES")) {
        const int count = curve_pole_count(line, input);
        write_header(output, {count, 0, EntityType::BezierPoles}, starred_header);
        // Treated as a grid of one row, a curve has its closing line skipped by `read_spac_poles`.
        copy_poles(input, {.rows = 1, .poles_per_row = count}, output);
        return Converted::curve;
    }
    // A curve in (u,v) trims the patch before it, so it goes with the surfaces.
    if (selection.surfaces && holds(line, "CUV,POLES")) {
        const int count = curve_pole_count(line, input);
        write_header(output, {count, 0, EntityType::BezierCurve}, plain_header);
        copy_uv_poles(input, count, output);
        return Converted::curve;
    }
    return Converted::nothing;
}

}  // namespace

void spcfrv() {
    run_translator({.interface = Interface::spac,
                    .title = " Interface SPAC -> FRAVEL.",
                    .input_prompt = " Nom du fichier SPAC : ",
                    .output_prompt = " Nom du fichier au format FRAVEL : ",
                    .report_missing = nullptr,
                    .convert = convert_record});
}

SpacGrid spac_grid(std::string_view line, const TextReader& input) {
    SpacGrid grid{};
    if (!parse_values(count_field(line, 8), grid.rows, grid.poles_per_row)) {
        input.fail("\"=\" and two counts");
    }
    check_grid(input, grid.poles_per_row, grid.rows);
    return grid;
}

void read_spac_poles(TextReader& input, SpacGrid grid, const std::function<void(Vec3)>& take) {
    for (int row = 0; row < grid.rows; ++row) {
        for (int i = 0; i < grid.poles_per_row; ++i) take(read_point<Vec3>(input));
        // The closing line is skipped after the last row too, so 2 rows of 3 poles take 2 * (3 +
        // 1) = 8 lines and the input then stands at the next record.
        skip_lines(input, 1);
    }
}

}  // namespace fravel::cadconv
