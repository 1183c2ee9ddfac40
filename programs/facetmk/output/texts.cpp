/*
 * Shows the banner on the console and starts the journal with a header box 52 characters wide.
 * Both take their wording from the text cache by line number, and the journal also records whether
 * the run is display-only.
 */
#include "programs/facetmk/output/texts.hpp"

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/diagnostics/gcompt.hpp"
#include "platform/io/layout.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::facetmk {
namespace {

/// Lines of the catalogue.
namespace text {
constexpr int banner_title = 2;
constexpr int banner_subtitle = 3;
constexpr int journal_title = 12;
constexpr int journal_code = 13;
}  // namespace text

constexpr std::size_t frame_width = 52;

std::string framed(std::string_view text) {
    std::string line = platform::padded(text, frame_width);
    // The bars overwrite the first and last column, so a text loses whatever it has there. An
    // empty text gives a blank line of the box.
    line.front() = line.back() = '|';
    return line;
}

/// A long label is cut, so that the code stays inside the frame.
std::string code_line(std::string_view label, int code) {
    constexpr int code_width = 10;
    constexpr std::size_t margin = 20;
    // 52 - 1 - 10 leaves 41 characters for the label; with the code that makes 51, and the last
    // column stays free for the bar.
    const std::string_view fitting = label.substr(0, frame_width - 1 - code_width);
    std::string line = platform::layout(fitting, platform::field_i(code, code_width));
    // Blanks the first 20 columns, whatever part of the label stood there, before the left bar is
    // set.
    return framed(line.replace(0, margin, margin, ' '));
}

void skip_two_lines() {
    platform::console_list(" ");
    platform::console_list(" ");
}

}  // namespace

void affentet(support::TextCache& texts) {
    foundation::gcompt_clear();
    for (const int line : {text::banner_title, text::banner_subtitle}) {
        skip_two_lines();
        platform::console_list(texts.chtexg(line));
    }
    skip_two_lines();
}

void write_journal_header(support::TextCache& texts, const Settings& settings) {
    constexpr int display_only_code = 11111;
    const int code = settings.display_only ? display_only_code : 0;
    const std::string rule(frame_width, '=');
    const std::string blank = framed("");

    platform::TextWriter journal =
        support::require_opensq("$FRVZONE/journal.dat", support::WriteMode::create);
    for (const std::string& line :
         {rule, blank, blank, framed(texts.chtexg(text::journal_title)),
          framed("|                     ------"), code_line(texts.chtexg(text::journal_code), code),
          blank, rule}) {
        journal.write_list(line);
    }
    journal.close();
}

}  // namespace fravel::facetmk
