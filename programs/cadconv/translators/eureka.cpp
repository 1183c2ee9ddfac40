/*
 * Converts one Eureka file in a console dialogue. The names and the mode are asked first, then the
 * input is scanned line by line for record markers, and each marked line is handed to an
 * `EurekaRecords`, which reads the rest of its record from the same reader. The scan goes on from
 * wherever the converter stopped, so lines without a marker of the chosen mode are passed over. At
 * the end the output is closed and the tally of converted and read records is shown.
 */
#include "programs/cadconv/translators/eureka.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"
#include "programs/cadconv/dialogue/dialogue.hpp"
#include "programs/cadconv/dialogue/ixmisc.hpp"
#include "programs/cadconv/files/cad_input.hpp"
#include "programs/cadconv/translators/eureka_records.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::cadconv {
namespace {

using platform::console_line;
using platform::field_a;
using platform::field_i;
using platform::layout;
using platform::TextReader;

enum class Mode { surfaces, curves };

void show_banner() {
    blank_lines(1);
    console_line("         Interface EUREKA --> Fravel   (V1.9)");
    console_line("         --------------------------- ");
    blank_lines(2);
}

/// Nothing when the user gives no name.
std::optional<std::string> ask_input_name() {
    // Asks again until a file is found or the answer is empty. The name is tried as given before
    // `.rd` is added, and a directory does not count, so a directory `part` does not hide the file
    // `part.rd`.
    while (true) {
        const std::string answer = ask(" Nom du fichier ASCII d'Eureka [quit] : ");
        if (answer.empty()) return std::nullopt;

        const std::string name = expanded(answer);
        if (support::exific(name) && !platform::is_directory(name)) return name;
        if (support::exific(name + ".rd")) return name + ".rd";
        console_line(" Fichier non trouve : " + name);
    }
}

// An empty answer takes the input name with its extension replaced by `.frv`.
std::string ask_output_name(std::string_view input_name) {
    const std::string by_default = layout(without_extension(input_name), ".frv");
    const std::string answer = ask(" Nom du fichier resultat [" + by_default + "] :");
    return answer.empty() ? by_default : expanded(answer);
}

// Only an empty answer or the single letter in either case is accepted; a whole word such as
// `Surface` brings the question again.
Mode ask_mode() {
    while (true) {
        const std::string answer = ask(" Type d'entites a traiter Surface, Courbes [S] : ");
        if (answer.empty() || answer == "S" || answer == "s") return Mode::surfaces;
        if (answer == "C" || answer == "c") return Mode::curves;
    }
}

void report_unreadable(std::string_view name, Mode mode) {
    constexpr std::string_view message = " Erreur de lecture fichier : ";
    constexpr int width = 80;
    if (mode == Mode::curves) {
        platform::console_list(message, name);
    } else {
        console_line(layout(field_a(message, width)));
        // The width is a minimum: a name longer than 80 characters is printed whole.
        console_line(platform::padded(name, std::max<std::size_t>(name.size(), width)));
    }
}

/// The next line that may begin a record.
std::optional<std::string_view> next_record_line(TextReader& input, Mode mode) {
    try {
        return input.next_line();
    } catch (const platform::IoError&) {
        // Only the message is added here; the error goes on to end the conversion.
        report_unreadable(input.name(), mode);
        throw;
    }
}

EurekaTally convert_records(TextReader& input, Mode mode, LabelledFile& output) {
    // One converter serves the whole file, because a limits record depends on the surface read
    // before it.
    EurekaRecords records(input, output);
    while (const auto line = next_record_line(input, mode)) {
        if (mode == Mode::curves) {
            // The line is copied since `next_line` gives only a view, and the converter reads
            // further lines before it shows this one.
            if (holds(*line, "RCURV")) records.convert_curve(std::string(*line));
        } else if (holds(*line, "RSURF")) {
            records.convert_surface(std::string(*line));
        } else if (holds(*line, "PLIM")) {
            records.convert_limits(std::string(*line));
        } else if (holds(*line, "REG")) {
            records.convert_pole_grid(std::string(*line));
        }
    }
    return records.tally();
}

void show_tally(const EurekaTally& tally, Mode mode) {
    const auto show = [](std::string_view caption, RecordTally records) {
        // Converted comes before read: 12 of 15 records show as 12 / 15.
        console_line(
            layout(caption, field_i(records.converted, 5), " / ", field_i(records.read, 5)));
    };
    if (mode == Mode::surfaces) {
        show(" Traitement des RSURF    : ", tally.surfaces);
        show(" Traitement des Beziers  : ", tally.pole_grids);
        show(" Traitement des Bsurface : ", {});
    } else {
        show(" Traitement des RCURV    : ", tally.curves);
    }
}

}  // namespace

void eureka() {
    show_banner();
    const std::optional<std::string> input_name = ask_input_name();
    if (!input_name) return;
    const std::string output_name = ask_output_name(*input_name);
    const Mode mode = ask_mode();
    // Progress reports start two lines up, so these lines keep the first one off the questions.
    blank_lines(4);

    TextReader input = support::require_opensq(*input_name);
    LabelledFile output{create_output(output_name, {input.name()})};
    const EurekaTally tally = convert_records(input, mode, output);
    // Closed before the closing message, which then speaks of a complete file.
    output.lines.close();

    blank_lines(2);
    console_line(" Transformation terminee : ");
    console_line(layout(" ", *input_name, " --> ", output_name));
    blank_lines(2);
    show_tally(tally, mode);
    blank_lines(2);
}

}  // namespace fravel::cadconv
