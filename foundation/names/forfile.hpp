// From a name as the programs write it ("$TMP/plans.bin", "?CFG/offset.inv") to a file: expansion
// with the variables and path lists of the process, and the search along a list.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/system/dirfuns.hpp"

namespace fravel::foundation {

/// Room for any name that the host can open. A `size` counts one character more than the longest
/// text allowed; a longer result is an error, never cut.
inline constexpr std::size_t name_size = 4096;

/// A text with its references replaced. With `WF_UNDEFVAR` it holds a stand-in for each undefined
/// one, and with `WF_NOFILE` the name under which the file would be created.
struct [[nodiscard]] Expansion {
    std::string text;
    WfError code = WF_OK;
};

/// Replaces $NAME by the variable and ?NAME by the path list, until none is left.
Expansion expchaine(std::string_view text, std::size_t size = name_size);

/// `expchaine`, then every run of separators and "./" becomes one separator of the host.
Expansion expchaine_path(std::string_view text, std::size_t size = name_size);

/// `expchaine` of a text that must itself fit `size`.
Expansion expchaine_str(std::string_view text, std::size_t size = name_size);

/// `expchaine_path` of a text that must itself fit `size` (`WF_TOOLONG`).
Expansion expchaine_path_c(std::string_view text, std::size_t size = name_size);

/// `expchaine` and `expchaine_path` into a blank-padded field.
WfError expchaine_copy_f(std::string_view source, std::span<char> destination);
WfError expchaine_path_f(std::string_view source, std::span<char> destination);

/// The name in the first directory of the list that holds it; else `WF_NOFILE` and the name in the
/// first directory.
Expansion ff_search(std::string_view list, std::string_view name, std::size_t size = name_size);

/// Expands a name and searches along the path list in its directories, if any. `WF_OK` when the
/// file exists; a "?" in the last component is `WF_UNRESOLVED`.
Expansion ff_resolve(std::string_view name, std::size_t size = name_size);

/// As `ff_resolve`, the way the numeric code opens its files: a "?" in the last component is
/// expanded, and a missing file is `WF_NOFILE` whatever the expansion said.
Expansion ff_resolve_f(std::string_view name);
WfError ff_resolve_f(std::string_view name, std::span<char> result);

/// `WF_OK` when the expanded path exists, `WF_NOFILE` when not, else the expansion's code.
WfError ff_exists(std::string_view path);

}  // namespace fravel::foundation
