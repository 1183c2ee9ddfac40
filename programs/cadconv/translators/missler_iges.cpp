/*
 * Rewrites the restrictions of surfaces, given as polylines in (u,v), and copies the lines around
 * them. An optional first pass gathers neighbouring blocks of one surface name under a single
 * numbered header, in an intermediate file; the main pass then joins the border pieces of a block
 * and writes them as curves. Both passes treat the input as blocks that begin at a header line.
 * The helper that reads a block leaves the next header unread, so that the calling loop finds it.
 */
#include "programs/cadconv/translators/missler_iges.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/text.hpp"
#include "programs/cadconv/dialogue/dialogue.hpp"
#include "programs/cadconv/files/cad_input.hpp"
#include "programs/cadconv/files/entity_writer.hpp"
#include "programs/cadconv/translators/border_pieces.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::cadconv {
namespace {

using platform::console_list;
using platform::TextReader;
using platform::TextWriter;
using platform::trim_right;

constexpr std::string_view merged_file = "$TMP/missler.tmp";

bool is_surface_header(std::string_view line) {
    return holds(line, "$");
}

bool begins_edge_group(std::string_view line) {
    return holds(line, "edge");
}

bool begins_restrictions(std::string_view line) {
    return holds(line, "%") || begins_edge_group(line);
}

void show_header(std::string_view header) {
    console_list(trim_right(header.substr(0, 60)));
}

/// The next line of the current surface, without trailing blanks. A header is left unread.
std::optional<std::string_view> next_line_of_block(TextReader& input) {
    const std::optional<std::string_view> line = input.next_line();
    if (line && !is_surface_header(*line)) return trim_right(*line);
    input.backspace();
    return std::nullopt;
}

// For places where a block must not end yet: a header is an error here, whereas next_line_of_block
// takes it as the normal end.
std::string_view require_line_of_block(TextReader& input, std::string_view expected) {
    const std::string_view line = input.require_line(expected);
    if (is_surface_header(line)) input.fail(expected);
    return trim_right(line);
}

/// The word from the first "D" on; empty when the header names no surface.
std::string_view surface_name(std::string_view header) {
    // Without a "D" the part before it is the whole header, so the rest is empty. "$ surface D12
    // x" gives "D12".
    return before(header.substr(before(header, 'D').size()), ' ');
}

/// What the first block of a surface leaves to those that repeat it.
struct Surface {
    std::string name;
    std::int64_t definition_lines = 0;    ///< Before its restrictions.
    std::vector<std::string> edge_lines;  ///< The outline of the whole surface, held back.
};

/// Copies the lines up to the next header, except for edge groups, which are returned.
Surface copy_block(TextReader& input, TextWriter& output) {
    constexpr int edge_group_lines = 12;

    Surface block;
    bool in_definition = true;
    while (const auto line = next_line_of_block(input)) {
        // The definition ends at the first line that holds "*" or "edge" and does not start again.
        // Its length tells merge_repeated_surfaces how many lines to drop from a repeat.
        if (holds(*line, "*") || begins_edge_group(*line)) in_definition = false;
        if (in_definition) ++block.definition_lines;
        if (!begins_edge_group(*line)) {
            output.write_line(*line);
            continue;
        }
        block.edge_lines.emplace_back(*line);
        // An edge group is 12 lines long: the one already stored and 11 more, which are taken
        // without looking for a keyword.
        for (int i = 1; i < edge_group_lines; ++i) {
            block.edge_lines.emplace_back(require_line_of_block(input, "the rest of the edges"));
        }
    }
    return block;
}

void write_lines(TextWriter& output, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) output.write_line(line);
}

/// Gathers the restrictions of consecutive blocks of one name under the first of them.
void merge_repeated_surfaces(TextReader& input, TextWriter& output) {
    while (const auto line = next_line_of_block(input)) output.write_line(*line);

    Surface surface;
    int surface_count = 0;
    while (const auto header = input.next_line()) {
        const std::string name(surface_name(trim_right(*header)));
        // Nameless surfaces are never merged, and the comparison is with the last surface alone.
        // Headers D1, D1, D2 give two surfaces; D1, D2, D1 give three.
        if (!name.empty() && name == surface.name) {
            // Once a surface is repeated, the outline held back from its first block is dropped,
            // and the restrictions of the blocks stand in its place. The definition is then
            // skipped, since the first block has already written it.
            surface.edge_lines.clear();
            for (std::int64_t i = 0; i < surface.definition_lines; ++i) {
                require_line_of_block(input, "the repeated surface");
            }
            // The result is ignored on purpose: the edge groups of a repeat are not written, and
            // surface must keep the definition length of the first block.
            copy_block(input, output);
        } else {
            // The outline can be written only now, when a different header shows that no repeat
            // follows. The last surface has no such header and is served after the loop.
            write_lines(output, surface.edge_lines);
            show_header(*header);
            output.write_line(trim_right(*header), " #", platform::field_i(++surface_count, 5));
            surface = copy_block(input, output);
            surface.name = name;
        }
    }
    write_lines(output, surface.edge_lines);
}

/// Adds the polyline whose count line was just read. A separator among its points splits it.
void read_polyline(std::string_view count_line, TextReader& input, std::vector<Polyline>& block) {
    constexpr std::string_view expected = "a point u v";

    int count = 0;
    if (!parse_values(count_line, count)) input.fail("the point count of a restriction");
    check_count(input, count, 0);
    block.emplace_back();
    // A separator counts as one of the points: with 10 points and a separator in fourth place the
    // polylines get 3 and 6.
    for (int i = 0; i < count; ++i) {
        // The line that begins the next restriction would read as a point too.
        const std::string_view line = require_line_of_block(input, expected);
        Vec2 point;
        if (begins_restrictions(line) || !parse_values(line, point.x, point.y)) {
            input.fail(expected);
        }
        if (is_separator(point)) {
            block.emplace_back();
        } else {
            block.back().push_back(plausible(input, point));
        }
    }
}

std::vector<Polyline> read_restrictions(std::string_view first_line, TextReader& input) {
    std::vector<Polyline> block;
    read_polyline(first_line, input, block);
    while (const auto line = next_line_of_block(input)) {
        if (!line->empty()) read_polyline(*line, input, block);
    }
    // A count of 0, or a separator at either end or next to another, leaves empty polylines, which
    // must not reach the joining.
    std::erase(block, Polyline());
    return block;
}

void write_uv_curve(TextWriter& output, const Polyline& curve) {
    output.write_list(curve.size(), 1, code_of(EntityType::BezierPatch), 0.0F);
    for (const Vec2 point : curve) output.write_list(point.x, point.y);
}

void rewrite_restrictions(TextReader& input, TextWriter& output) {
    while (const auto line = input.next_line()) {
        // The header is tested first, so a header that also holds "%" or "edge" still begins a
        // surface. It is shown and then copied like an ordinary line.
        if (is_surface_header(*line)) {
            show_header(*line);
        } else if (begins_restrictions(*line)) {
            console_list("recherche negatif");
            // The whole rest of the block is read before joining, because pieces of one border may
            // stand in different polylines. The line that began it is not copied, as its content
            // comes out again as curves.
            for (const Polyline& curve : join_border_pieces(read_restrictions(*line, input))) {
                write_uv_curve(output, curve);
            }
            continue;
        }
        output.write_line(trim_right(*line));
    }
}

void show_banner() {
    blank_lines(7);
    console_list("Programme de recherche des restrictions negatives ");
    console_list("d un fichier au format fravel venant de iges de missler");
    console_list("                ------------             --------------");
    blank_lines(2);
    console_list("Le resultat est au format fravel");
}

void show_step(std::string_view step, std::string_view purpose) {
    console_list(" ");
    console_list(step);
    console_list(purpose);
    console_list(" ");
}

}  // namespace

void missedge(RepeatedSurfaces repeats) {
    show_banner();
    TextReader input = ask_input(" Nom du fichier a transformer : ");
    TextWriter output = create_output(ask(" Nom du fichier resultat : "), {input.name()});

    if (repeats == RepeatedSurfaces::merge) {
        show_step(" step 1", " recherche des surfaces muliples ");
        TextWriter merged = create_output(merged_file, {input.name(), output.name()});
        merge_repeated_surfaces(input, merged);
        // The file must be closed before it is opened for reading, or lines still in the buffer
        // could be missing from the second step.
        merged.close();

        show_step(" step 2", " recherche des surfaces negatives");
        // From here on input is the merged file, so rewrite_restrictions works the same with or
        // without the first step.
        input = support::require_opensq(merged_file);
    }
    rewrite_restrictions(input, output);
    output.close();
}

}  // namespace fravel::cadconv
