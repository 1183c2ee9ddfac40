#include "support/text/litext.hpp"

#include <algorithm>
#include <optional>

#include "foundation/names/forfile.hpp"
#include "platform/io/layout.hpp"
#include "support/text/charfuns.hpp"
#include "support/text/chtexg.hpp"
#include "support/text/openc2.hpp"

namespace fravel::support {
namespace {

std::optional<TextCatalogue::Line> catalogue_line(std::string_view line) {
    const std::optional<int> length =
        platform::read_i(platform::columns(line, catalogue_line_length, 2));
    if (!length) return std::nullopt;

    const std::string text = platform::padded(line, catalogue_line_length);
    const std::size_t stated = std::clamp<int>(*length, 0, catalogue_line_length);
    return TextCatalogue::Line{text, stated == 0 ? longch(text) : stated};
}

TextCatalogue load_catalogue(std::string_view name) {
    constexpr std::size_t most_lines = 400;
    TextCatalogue catalogue;
    Result<LineStream> stream = c2_open(foundation::ff_resolve_f(name).text, StreamMode::read);
    while (stream && catalogue.lines.size() < most_lines) {
        const StreamLine read = stream->c2_read_line();
        const auto line = read.is_whole() ? catalogue_line(read.text) : std::nullopt;
        if (!line) break;
        catalogue.lines.push_back(*line);
    }
    return catalogue;
}

}  // namespace

TextCatalogue::Line TextCatalogue::line(int number) const {
    return number >= 1 && number <= std::ssize(lines) ? lines[number - 1] : Line{};
}

TextCatalogue litext() {
    return load_catalogue(texte_name);
}

TextCatalogue litexg() {
    return load_catalogue(textg_name);
}

}  // namespace fravel::support
