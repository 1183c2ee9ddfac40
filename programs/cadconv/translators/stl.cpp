/*
 * Reads triangles from an ASCII STL file one at a time and writes them as planar faces in groups,
 * without collecting them first. `stereo` asks for the files and the unit, writes a unit record
 * for inches, then draws from `StlReader::next` until it yields nothing. The reader accepts either
 * case, extra blanks and empty lines, but stops on a malformed triangle. Its `place_` remembers
 * what was met last, which decides at the end of the file between silence, a warning and a
 * failure.
 */
#include "programs/cadconv/translators/stl.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/text.hpp"
#include "programs/cadconv/dialogue/dialogue.hpp"
#include "programs/cadconv/files/cad_input.hpp"
#include "programs/cadconv/files/entity_writer.hpp"
#include "support/text/chtexg.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::cadconv {
namespace {

using platform::TextReader;
using platform::TextWriter;

// Lines of the text catalogue.
constexpr int input_prompt = 110;
constexpr int no_such_file = 85;
constexpr int output_prompt = 187;

constexpr HeaderLayout starred_header{.decimals = 2, .remark = " *"};
constexpr HeaderLayout contour_header{.decimals = 2};
constexpr PointLayout normal_layout{.width = 12, .decimals = 8};
constexpr PointLayout vertex_layout{.width = 14, .decimals = 6};
constexpr int faces_per_group = 101;

struct Triangle {
    Vec3d normal;
    std::array<Vec3d, 3> vertices;
};

/// What follows the first occurrence of the capital letter, in either case.
std::optional<std::string_view> behind_letter(std::string_view line, char letter) {
    // Only the line is raised to capitals, so `letter` must already be one. "Vertex 1 2 3" with
    // 'X' gives " 1 2 3".
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (platform::to_upper(line[i]) == letter) return line.substr(i + 1);
    }
    return std::nullopt;
}

/// What follows the first "l" of the line, which ends the word "normal".
std::optional<std::string_view> ltpos(std::string_view line) {
    return behind_letter(line, 'L');
}

/// What follows the first "x" of the line, which ends the word "vertex".
std::optional<std::string_view> xtpos(std::string_view line) {
    return behind_letter(line, 'X');
}

/// Whether the line begins with the capital letters, whatever its case and its blanks.
bool begins_with(std::string_view line, std::string_view letters) {
    // Blanks are dropped before each letter, so "outer loop" and "OuterLoop" both match OUTERLOOP.
    // Only the beginning counts; what follows is not looked at.
    for (const char letter : letters) {
        line = platform::trim_left(line);
        if (line.empty() || platform::to_upper(line.front()) != letter) return false;
        line.remove_prefix(1);
    }
    return true;
}

/// The triangles of all the solids of a file.
class StlReader {
public:
    // The first filled line is consumed as the opening of a solid, which is why `place_` starts as
    // `in_solid`.
    explicit StlReader(TextReader& input) : input_(input) { filled_line("\"solid\""); }

    /// Nothing at the end of the file.
    std::optional<Triangle> next() {
        while (const auto line = input_.next_line()) {
            if (platform::trim_left(*line).empty()) continue;
            const bool opens_solid = begins_with(*line, "SOLID");
            // Behind an "endsolid", lines other than "solid" and "facet" are passed over. A facet
            // found there is still read.
            if (place_ == Place::outside && !opens_solid && !begins_with(*line, "FACET")) continue;

            // "endsolid" and "solid" contain an "l" themselves, so both must be ruled out before
            // `ltpos` may take the line for a facet.
            if (begins_with(*line, "ENDSOLID")) {
                place_ = Place::outside;
            } else if (!opens_solid && (ltpos(*line) || begins_with(*line, "FACET"))) {
                place_ = Place::behind_triangle;
                return read_triangle(*line);
            } else {
                // A "solid" line, or a line without an "l" that is no facet, lands here; if the
                // file then ends, `check_end` fails.
                place_ = Place::in_solid;
            }
        }
        check_end();
        return std::nullopt;
    }

private:
    // `in_solid` holds after an opening or an unrecognised line, `behind_triangle` after a
    // triangle, `outside` after an "endsolid".
    enum class Place { in_solid, behind_triangle, outside };

    /// Some exporters end with the last triangle, and so does a file cut off between two of them.
    void check_end() const {
        if (place_ == Place::in_solid) input_.fail("\"endsolid\" of an ASCII STL file");
        if (place_ == Place::behind_triangle) {
            platform::console_error_line(platform::format_text(
                "Warning: '%s' lacks its \"endsolid\" and may be cut off", input_.name()));
        }
    }

    Triangle read_triangle(std::string_view first_line) {
        constexpr std::string_view vertex_line = "\"vertex\" and three numbers";

        Triangle triangle{.normal = vector_of(ltpos(first_line),
                                              "\"facet normal\" and three numbers, in ASCII STL")};
        pass_keyword("OUTERLOOP", "\"outer loop\"");
        for (Vec3d& vertex : triangle.vertices) {
            vertex = vector_of(xtpos(filled_line(vertex_line)), vertex_line);
        }
        pass_keyword("ENDLOOP", "\"endloop\"");
        pass_keyword("ENDFACET", "\"endfacet\"");
        return triangle;
    }

    /// A fourth number betrays decimal commas, which would read as other numbers.
    [[nodiscard]] Vec3d vector_of(std::optional<std::string_view> text,
                                  std::string_view expected) const {
        platform::ListInput list(text.value_or(""));
        Vec3d vector;
        double fourth = 0;
        // In "0,5 0,5 1,0" the first three numbers would read as 0, 5 and 0; the 5 that is left
        // over makes the line fail.
        if (!take_values(list, vector.x, vector.y, vector.z) || take_values(list, fourth)) {
            input_.fail(expected);
        }
        return plausible(input_, vector);
    }

    void pass_keyword(std::string_view letters, std::string_view expected) {
        if (!begins_with(filled_line(expected), letters)) input_.fail(expected);
    }

    /// The next line that is not blank.
    std::string_view filled_line(std::string_view expected) {
        // The end of the file is a failure here, so a file cut off inside a triangle stops the run
        // instead of merely drawing the warning about "endsolid".
        while (true) {
            const std::string_view line = platform::trim_left(input_.require_line(expected));
            if (!line.empty()) return line;
        }
    }

    TextReader& input_;
    Place place_ = Place::in_solid;
};

void write_inch_unit(TextWriter& output) {
    constexpr float millimetres_per_inch = 25.4F;
    write_header(output, {2, 2, EntityType::UnitRecord}, starred_header);
    output.write_list(millimetres_per_inch);
}

void write_face(TextWriter& output, const Triangle& triangle) {
    write_header(output, {2, 2, EntityType::PlanarFace}, starred_header);
    write_point(output, triangle.normal, normal_layout);
    // The outline has 4 points: the three vertices and the first one again, which closes it.
    write_header(output, {4, 1, EntityType::Polyline3d}, contour_header);
    for (const Vec3d vertex : triangle.vertices) write_point(output, vertex, vertex_layout);
    write_point(output, triangle.vertices.front(), vertex_layout);
}

std::string ask_until_answered(std::string_view prompt) {
    std::string answer = ask(prompt);
    while (answer.empty()) answer = ask(prompt);
    return answer;
}

std::string ask_existing_file(support::TextCache& texts) {
    while (true) {
        std::string name = ask_until_answered(texts.chtexg(input_prompt) + " : ");
        if (support::exific(name)) return name;
        platform::console_list(texts.chtexg(no_such_file), " ", name);
    }
}

}  // namespace

void stereo() {
    support::TextCache texts;
    const std::string input_name = ask_existing_file(texts);
    const std::string output_name = ask_until_answered(texts.chtexg(output_prompt) + " :");
    platform::console_write(" unit 0:mm    inch:1  (0/1): ");
    // An integer other than 1 counts as millimetres, for which no unit record is written.
    const bool in_inches = require_integer_answer("0 or 1 for the unit") == 1;

    TextReader input = support::require_opensq(input_name);
    // Created only after the last question has been answered. The input's name goes along so that
    // the output cannot take its place.
    TextWriter output = create_output(output_name, {input.name()});
    if (in_inches) write_inch_unit(output);

    StlReader triangles(input);
    std::int64_t total = 0;
    while (const std::optional<Triangle> triangle = triangles.next()) {
        // The total is tested before it is raised: triangles 0, 101 and 202 open a group, so 250
        // triangles make 3 groups, and a file without triangles gets none.
        if (total++ % faces_per_group == 0) {
            write_header(output, {2, 2, EntityType::FaceGroup}, starred_header);
        }
        write_face(output, *triangle);
    }
    output.close();
    platform::console_list("Nb triangles =", total);
}

}  // namespace fravel::cadconv
