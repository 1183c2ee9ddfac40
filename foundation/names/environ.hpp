// Variables and path lists: the process environment over the layered `environ.cfg` files, and the
// work zone's temporary directory. The configuration is loaded by the first lookup that the
// process environment cannot answer; a failure to load it is fatal.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/names/lookup.hpp"
#include "foundation/names/messages.hpp"

namespace fravel::foundation {

/// The value of a variable, references unexpanded. "TMP" is the work zone's temporary directory,
/// which is numbered and created on first use.
[[nodiscard]] std::optional<std::string> env_getvar(std::string_view name);

/// The value of a path list: the environment variable <name>PATH, with ";" for the host's own list
/// separator, else the configuration's.
[[nodiscard]] std::optional<std::string> env_getpath(std::string_view name);

/// Where the value of a variable comes from, such as "from environment".
[[nodiscard]] std::optional<std::string> env_var_origin(std::string_view name);

/// Where the configuration's own entry for a variable comes from, for a listing of the
/// configuration: as `env_var_origin` says, but for "TMP", which a listing must not derive and
/// whose entry never serves as the temporary directory, the entry's own origin.
[[nodiscard]] std::optional<std::string> env_entry_origin(std::string_view name);

/// Where the value of a path list comes from.
[[nodiscard]] std::optional<std::string> env_path_origin(std::string_view name);

/// The variables and path lists of the process, for the modules below this one.
[[nodiscard]] const Definitions& env_definitions();

/// Loads the layered configuration now.
void env_load();

/// Forgets the configuration; the next lookup loads it again.
void env_free_env();

/// Calls `visit` for each variable of the configuration until it returns other than 0, and returns
/// that; -1 when the configuration has no variables section.
int env_each_var(const std::function<int(Assignment)>& visit);

/// "NAME = value" cut at its first "=", both sides trimmed.
[[nodiscard]] std::optional<Assignment> env_split_assign(std::string_view text);

/// The text without its leading and trailing blanks.
[[nodiscard]] std::string_view env_trim(std::string_view text);

/// Loads the file of that name from every directory of the list over the table, the last directory
/// first. Without a table, the first file found starts one.
[[nodiscard]] MessageTable env_load_list(std::optional<MessageTable> table,
                                         std::string_view directories, std::string_view file_name);

/// `env_load_list` into the table of file-name overrides; `WF_ERROR` when the name or the list
/// cannot be expanded.
WfError env_load_files(std::string_view file_name, std::string_view directories);

/// A value of the table of file-name overrides.
[[nodiscard]] std::optional<std::string> env_files_value(std::string_view section,
                                                         std::string_view name);

/// Forgets the file-name overrides.
void env_free_files();

/// Loads a file over the program's message table. The directory may be a path list ("?TXT").
WfError env_load_msg(std::string_view file_name, std::string_view directory);

/// An entry of the program's message table, numbered from 0 in its section.
[[nodiscard]] std::optional<std::string> env_msg_text(std::string_view section, std::size_t entry);

/// A parameter of the program's message table.
[[nodiscard]] std::optional<std::string> env_msg_value(std::string_view section,
                                                       std::string_view name);

/// Forgets the program's messages.
void env_free_msg();

}  // namespace fravel::foundation
