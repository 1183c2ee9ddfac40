#include "support/text/chtexg.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/names/forfile.hpp"
#include "support/run/errfuns.hpp"
#include "support/text/charfuns.hpp"

namespace fravel::support {
namespace {

using platform::format_text;

constexpr std::string_view routine = "chtext (chtexg)";
constexpr std::size_t most_files = 10;
constexpr std::size_t most_lines = 1000;

std::string missing_text(std::string_view file, int line, std::string_view remark) {
    const std::string message = format_text("No text in file \"%s\" at line %s%s", file,
                                            platform::padded(entch(line), 10), remark);
    return std::string(unpadded(message.substr(0, catalogue_line_length)));
}

}  // namespace

Opened<std::vector<std::string>> chfich(std::string_view name, std::size_t max_lines,
                                        std::size_t line_length) {
    constexpr std::size_t longest_line = 128;
    Opened<platform::TextReader> file = opensq(name);
    if (!file) return OpenError::cannot_open;

    std::vector<std::string> lines;
    while (const std::optional<std::string_view> line = file->next_line()) {
        if (lines.size() == max_lines) return OpenError::too_many_lines;
        lines.emplace_back(unpadded(line->substr(0, std::min(line_length, longest_line))));
    }
    return lines;
}

Opened<std::vector<std::string>> chfcfg(std::string_view name, std::size_t max_lines,
                                        std::size_t line_length) {
    return chfich("?CFG/" + std::string(name), max_lines, line_length);
}

/// False for a file that cannot be read, which is kept as one without lines.
bool TextCache::load(std::string_view file) {
    if (files_.size() == most_files) {
        errfat(routine,
               format_text("Cannot load \"%s\" - maximum of %d files only.", file, most_files));
    }
    const Opened<std::vector<std::string>> lines =
        chfich(file, most_lines - lines_held_, catalogue_line_length);
    if (lines.error() == OpenError::too_many_lines) {
        errfat(routine, format_text("Internal array \"texte\" too small (%d) to load file \"%s\".",
                                    most_lines, file));
    }
    files_.push_back({std::string(file), lines.value_or({})});
    lines_held_ += files_.back().lines.size();
    return static_cast<bool>(lines);
}

std::string TextCache::chtext(std::string_view file, int line) {
    file = unpadded(file);
    const auto find = [&] { return std::ranges::find(files_, file, &LoadedFile::name); };
    if (find() == files_.end() && !load(file)) return missing_text(file, line, "(file not found)");

    const std::vector<std::string>& lines = find()->lines;
    if (line < 1 || line > std::ssize(lines)) return missing_text(file, line, "");
    return lines[line - 1];
}

std::string TextCache::chtexg(int line) {
    if (textg_file_.empty()) textg_file_ = foundation::ff_resolve_f(textg_name).text;
    return chtext(textg_file_, line);
}

std::string TextCache::chtexe(int line) {
    if (texte_file_.empty()) texte_file_ = foundation::ff_resolve_f(texte_name).text;
    return chtext(texte_file_, line);
}

}  // namespace fravel::support
