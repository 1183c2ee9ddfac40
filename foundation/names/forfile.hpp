// From a name as the programs write it ("$TMP/plans.bin", "?CFG/offset.inv") to a file: expansion
// with the variables and path lists of the process, and the search along a list.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/names/expand.hpp"
#include "foundation/system/dirfuns.hpp"

namespace fravel::foundation {

/// Replaces $NAME by the variable and ?NAME by the path list, until none is left.
Expansion expchaine(std::string_view text, std::size_t size = name_size);

/// `expchaine`, then every run of separators, and "/./", becomes one separator of the host.
Expansion expchaine_path(std::string_view text, std::size_t size = name_size);

/// `expchaine` of a text that must itself fit `size` (`WF_TOOSMALL`).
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

/// A listing, until it is closed or read past its end. Without one the operations give
/// `WF_NOTOPEN`.
using DirHandle = std::optional<DirList>;

/// Lists the names that match the expanded pattern; any code of the expansion is a failure.
Result<DirHandle> ff_dir_open(std::string_view pattern);

/// The number of names in the listing.
Result<std::size_t> ff_dir_count(const DirHandle& handle);

/// The next name. After the last one, closes the listing and gives `WF_NOTOPEN`.
Result<std::string> ff_dir_next(DirHandle& handle);

/// The same into a blank-padded field. A name that does not fit is skipped with `WF_TOOSMALL`.
WfError ff_dir_next(DirHandle& handle, std::span<char> name);

/// Frees the listing.
WfError ff_dir_close(DirHandle& handle);

}  // namespace fravel::foundation
