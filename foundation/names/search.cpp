#include "foundation/names/search.hpp"

#include <algorithm>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/system/dirfuns.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"

namespace fravel::foundation {
namespace {

using platform::format_text;

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view item_separators = " ,;";

std::size_t next_item_separator(std::string_view list, std::size_t from) {
    return std::min(list.find_first_of(item_separators, from), list.size());
}

/// The length of the longest start of the list that names a directory with the item separator at
/// `inside` in its last component. That component never ends in a blank or a full stop: some hosts
/// drop those from a name and would find the directory without them, so that a list would be read
/// otherwise there.
std::optional<std::size_t> directory_across(std::string_view list, std::size_t inside) {
    constexpr std::size_t longest_component = 255;
    constexpr std::string_view dropped_at_end = " .";
    const std::string_view ahead = list.substr(inside, longest_component);
    const std::size_t farthest = inside + std::min(ahead.find_first_of("/\\"), ahead.size());
    for (std::size_t end = farthest; end > inside; --end) {
        const bool may_end = (end == farthest || item_separators.find(list[end]) != npos) &&
                             dropped_at_end.find(list[end - 1]) == npos;
        if (may_end && dir_is_dir_raw(dir_join(list.substr(0, end), "."))) return end;
    }
    return std::nullopt;
}

std::string_view first_item(std::string_view list) {
    std::size_t end = next_item_separator(list, 0);
    while (const std::optional<std::size_t> directory = directory_across(list, end)) {
        end = next_item_separator(list, *directory);
    }
    return list.substr(0, end);
}

}  // namespace

std::vector<std::string> list_items(std::string_view list) {
    std::vector<std::string> items;
    for (std::size_t start = list.find_first_not_of(item_separators); start != npos;
         start = list.find_first_not_of(item_separators, start + items.back().size())) {
        items.emplace_back(first_item(list.substr(start)));
    }
    return items;
}

Expansion search_along(std::string_view list, std::string_view name, std::size_t size,
                       const Definitions& definitions) {
    Expansion file = expand_path(name, size, definitions);
    if (file.code != WF_OK) return file;
    const Expansion places = expand_path(list, list_size, definitions);
    if (places.code != WF_OK) return {file.text, places.code};

    const auto chosen = [&](const std::string& path, WfError code) {
        return path.size() <= size ? Expansion{path, code} : Expansion{file.text, WF_TOOSMALL};
    };
    report_trace(
        format_text("SEARCHING for '%s' in '%s'", file.text, quoted_in_message(places.text)));
    const std::vector<std::string> directories = list_items(places.text);
    for (const std::string& directory : directories) {
        const std::string candidate = dir_join(directory, file.text);
        const bool exists = dir_exists(candidate);
        report_trace(format_text("  -'%s' -> %s", candidate, exists ? "Exists" : "Not found"));
        if (exists) return chosen(candidate, WF_OK);
    }
    return chosen(directories.empty() ? file.text : dir_join(directories.front(), file.text),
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
