// Lists of directories, and the search for a file along one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/names/expand.hpp"

namespace fravel::foundation {

/// The directories of an expanded list. Blanks, commas and semicolons separate them, except inside
/// the name of a directory that exists: "/my home/text" is one item when "/my home" is a directory.
[[nodiscard]] std::vector<std::string> list_items(std::string_view list);

/// Expands both, and gives the name in the first directory of the list that holds it; else
/// `WF_NOFILE` and the name in the first directory.
Expansion search_along(std::string_view list, std::string_view name, std::size_t size,
                       const Definitions& definitions);

struct SearchedName {
    std::string_view list;
    std::string_view name;
};

/// The name cut after its last directory that holds a "?". Nothing when none does, or when the
/// last component does.
[[nodiscard]] std::optional<SearchedName> split_at_list(std::string_view name);

/// Searches along the name's list, or else expands it: `WF_NOFILE` when no such file exists,
/// whatever that expansion said.
Expansion locate(std::string_view name, const Definitions& definitions);

}  // namespace fravel::foundation
