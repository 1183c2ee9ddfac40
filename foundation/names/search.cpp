#include "foundation/names/search.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/system/dirfuns.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"

namespace fravel::foundation {
namespace {

using platform::format_text;

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view item_separators = " ,;";
constexpr char quote = '"';

/// A list with the double quotes taken out that enclose a part of a name, where the host's lists
/// have them, and which characters they enclosed: a separator there belongs to the name. A quote
/// that none closes stays as it is written, so that it cannot make the rest of the list one name
/// and leave out the directories that follow it.
class ListText {
public:
    explicit ListText(std::string_view list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const bool opens = platform::search_list_quotes && list[i] == quote;
            const std::size_t close = opens ? list.find(quote, i + 1) : npos;
            if (close == npos) {
                add(list[i], false);
                continue;
            }
            for (const char c : list.substr(i + 1, close - i - 1)) add(c, true);
            i = close;
        }
    }

    [[nodiscard]] std::string_view text() const { return text_; }

    /// Whether the character at `i` separates two directories.
    [[nodiscard]] bool separates(std::size_t i) const {
        return i < text_.size() && !enclosed_[i] && item_separators.find(text_[i]) != npos;
    }

    /// The first separator from `from` on, or the end.
    [[nodiscard]] std::size_t next_separator(std::size_t from) const {
        while (from < text_.size() && !separates(from)) ++from;
        return from;
    }

    /// The first character from `from` on that is not a separator, or the end.
    [[nodiscard]] std::size_t next_name(std::size_t from) const {
        while (separates(from)) ++from;
        return from;
    }

private:
    void add(char c, bool enclosed) {
        text_ += c;
        enclosed_.push_back(enclosed);
    }

    std::string text_;
    std::vector<bool> enclosed_;
};

/// The end of the longest directory from `start` that has the item separator at `inside` in its
/// last component. That component never ends in a blank or a full stop: some hosts drop those from
/// a name and would find the directory without them, so that a list would be read otherwise there.
std::optional<std::size_t> directory_across(const ListText& list, std::size_t start,
                                            std::size_t inside) {
    constexpr std::size_t longest_component = 255;
    constexpr std::string_view dropped_at_end = " .";
    const std::string_view text = list.text();
    const std::string_view ahead = text.substr(inside, longest_component);
    const std::size_t farthest = inside + std::min(ahead.find_first_of("/\\"), ahead.size());
    for (std::size_t end = farthest; end > inside; --end) {
        const bool may_end =
            (end == farthest || list.separates(end)) && dropped_at_end.find(text[end - 1]) == npos;
        if (!may_end) continue;
        if (dir_is_dir_raw(dir_join(folded_path(text.substr(start, end - start)), "."))) return end;
    }
    return std::nullopt;
}

/// The name in the directory, folded as a whole: a directory that ends in "/." and a name that
/// begins with "./" meet in a "/./" that neither held alone.
std::string candidate_in(std::string_view directory, std::string_view name) {
    return folded_path(dir_join(directory, name));
}

std::size_t item_end(const ListText& list, std::size_t start) {
    std::size_t end = list.next_separator(start);
    while (const std::optional<std::size_t> directory = directory_across(list, start, end)) {
        end = list.next_separator(*directory);
    }
    return end;
}

}  // namespace

std::vector<std::string> list_items(std::string_view list) {
    const ListText text(list);
    std::vector<std::string> items;
    for (std::size_t start = text.next_name(0); start < text.text().size();) {
        const std::size_t end = item_end(text, start);
        items.emplace_back(text.text().substr(start, end - start));
        start = text.next_name(end);
    }
    return items;
}

Expansion search_along(std::string_view list, std::string_view name, std::size_t size,
                       const Definitions& definitions) {
    Expansion file = expand_path(name, size, definitions);
    if (file.code != WF_OK) return file;
    // Each directory is folded as a name of its own, so that one that names a share keeps it.
    const Expansion places = expand(list, list_size, definitions);
    if (places.code != WF_OK) return {file.text, places.code};

    const auto chosen = [&](const std::string& path, WfError code) {
        return path.size() <= size ? Expansion{path, code} : Expansion{file.text, WF_TOOSMALL};
    };
    report_trace(format_text("SEARCHING for '%s' in '%s'", file.text,
                             quoted_in_message(folded_path(places.text))));
    std::vector<std::string> directories = list_items(places.text);
    for (std::string& directory : directories) directory = folded_path(directory);
    for (const std::string& directory : directories) {
        const std::string candidate = candidate_in(directory, file.text);
        const bool exists = dir_exists(candidate);
        report_trace(format_text("  -'%s' -> %s", candidate, exists ? "Exists" : "Not found"));
        if (exists) return chosen(candidate, WF_OK);
    }
    return chosen(directories.empty() ? file.text : candidate_in(directories.front(), file.text),
                  WF_NOFILE);
}

std::optional<SearchedName> split_at_list(std::string_view name) {
    const std::size_t separator = name.find_first_of("/\\", name.rfind('?'));
    if (separator == npos) return std::nullopt;
    return SearchedName{name.substr(0, separator), name.substr(separator + 1)};
}

Expansion locate(std::string_view name, const Definitions& definitions) {
    name = platform::trim_right(name);
    if (name.size() >= name_size) return {std::string(name), WF_TOOLONG};
    if (const std::optional<SearchedName> split = split_at_list(name)) {
        return search_along(split->list, split->name, name_size, definitions);
    }
    Expansion file = expand_path(name, name_size, definitions);
    if (!dir_exists(file.text)) file.code = WF_NOFILE;
    return file;
}

}  // namespace fravel::foundation
