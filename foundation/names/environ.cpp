/*
 * Answers lookups of variables and path lists from the process environment first and the
 * configuration second, and keeps two more tables, for file names and messages, that callers load
 * themselves. All the changing state sits in one `Environment`. The first lookup that needs the
 * configuration runs `env_load`, which reads the base file under FRVHOME and then the overlays
 * along the path list ENV. Expansion takes its values through `env_definitions`, so expanding a
 * text comes back into `find_variable` and `find_path_list`; the order of loading and the deriving
 * switch keep that from recursing without end.
 */
#include "foundation/names/environ.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/names/expand.hpp"
#include "foundation/names/search.hpp"
#include "foundation/names/zone_number.hpp"
#include "foundation/system/dirfuns.hpp"
#include "platform/io/text.hpp"
#include "platform/os/filesystem.hpp"
#include "platform/os/process.hpp"

namespace fravel::foundation {
namespace {

using platform::environment_variable;
using platform::format_text;

constexpr std::string_view configuration_file = "environ.cfg";
constexpr std::string_view variables_section = "var";
constexpr std::string_view lists_section = "path";
constexpr std::string_view temporary_variable = "TMP";

// An empty table means "not loaded". Only the configuration is then loaded by a lookup; the other
// two tables simply answer nothing.
struct Environment {
    std::optional<MessageTable> configuration;
    std::optional<MessageTable> file_names;
    std::optional<MessageTable> messages;
    // Kept once derived, even when the configuration is forgotten or loaded again.
    std::optional<std::string> temporary_directory;
    bool deriving_temporary_directory = false;
};

/// Never destroyed: files that close at the end of the process may still need a name.
Environment& environment() {
    static auto* const the_environment = new Environment;
    return *the_environment;
}

// Returns the previous state, as `HeldSwitch` needs it to restore the switch.
bool set_deriving(bool on) {
    return std::exchange(environment().deriving_temporary_directory, on);
}

/// Holds a switch in one state until the end of the scope.
class HeldSwitch {
public:
    // Relies on `set` returning the state it replaces. Holders may nest, since each puts back what
    // it found.
    HeldSwitch(bool (*set)(bool), bool state) : set_(set), previous_(set(state)) {}
    HeldSwitch(const HeldSwitch&) = delete;
    HeldSwitch& operator=(const HeldSwitch&) = delete;
    ~HeldSwitch() { set_(previous_); }

private:
    bool (*set_)(bool);
    bool previous_;
};

std::optional<std::string> part_of(std::optional<Definition> found, std::string Definition::*part) {
    if (!found) return std::nullopt;
    return std::move((*found).*part);
}

// Empty when the table, the section or the name is missing, so callers need not tell these cases
// apart.
std::optional<Definition> parameter_in(const std::optional<MessageTable>& table,
                                       std::string_view section, std::string_view name) {
    const auto index = table ? msg_section_index(*table, section) : std::nullopt;
    auto found = index ? msg_value_ex(*table, *index, name) : std::nullopt;
    if (!found) return std::nullopt;
    return std::move(found->definition);
}

// Looking up.

const std::optional<MessageTable>& loaded_configuration() {
    // During a load the base table is already stored when the first full lookup comes, so this
    // does not start a second load.
    if (!environment().configuration) env_load();
    return environment().configuration;
}

std::optional<Definition> from_configuration(std::string_view section, std::string_view name) {
    std::optional<Definition> found = parameter_in(loaded_configuration(), section, name);
    // Trailing blanks go here, so that a value can be followed directly by more text when it is
    // inserted.
    if (found) found->value.resize(platform::trim_right(found->value).size());
    return found;
}

std::optional<Definition> from_process(std::string_view name) {
    const bool is_temporary = name == temporary_variable;
    // TMP is read from FRVTMPDIR; a TMP in the process environment is not consulted. Other names
    // are looked up as they are.
    std::optional<std::string> value = environment_variable(is_temporary ? "FRVTMPDIR" : name);
    if (!value) return std::nullopt;
    return Definition{std::move(*value),
                      is_temporary ? "from environment variable FRVTMPDIR" : "from environment"};
}

/// Nothing when $FRVTMP cannot be expanded, as when it refers to $TMP.
std::optional<std::string> derive_temporary_directory() {
    // Expanding $FRVTMP can ask for $TMP again. That inner request ends here with nothing, the
    // reference counts as undefined, and the outer derivation fails instead of recursing.
    if (environment().deriving_temporary_directory) return std::nullopt;
    const HeldSwitch deriving(set_deriving, true);

    const std::string number = zone_number(env_definitions());
    Expansion directory = expand_path(dir_join("$FRVTMP", number), name_size, env_definitions());
    if (directory.code != WF_OK) return std::nullopt;
    return std::move(directory.text);
}

std::optional<Definition> zone_temporary_directory() {
    std::optional<std::string>& directory = environment().temporary_directory;
    // Only a success is remembered; after a failure the next lookup derives the directory anew.
    if (!directory) directory = derive_temporary_directory();
    if (!directory) return std::nullopt;

    // Runs at each lookup that gets this far, not only after the derivation.
    if (dir_mkdir_p(*directory) != WF_OK) {
        report_fatal(format_text("Could not create temporary directory '%s'", *directory));
    }
    return Definition{*directory, std::string(set_by_program)};
}

// The order decides which value wins: the process environment, then for TMP the derived directory,
// and for other names the configuration. A TMP entry in the configuration is therefore never used
// here.
std::optional<Definition> find_variable(std::string_view name) {
    if (std::optional<Definition> found = from_process(name)) return found;
    if (name == temporary_variable) return zone_temporary_directory();
    return from_configuration(variables_section, name);
}

std::optional<Definition> find_path_list(std::string_view name) {
    // The list TXT is the environment variable TXTPATH, but plain TXT in the section of the
    // configuration.
    const std::string variable = std::string(name) + "PATH";
    std::optional<std::string> list = environment_variable(variable);
    if (!list) return from_configuration(lists_section, name);

    // Where the host separates with ":", "/a:/b" becomes "/a;/b", the form that the
    // configuration's lists have.
    std::ranges::replace(*list, platform::search_list_separator, ';');
    return Definition{std::move(*list), format_text("from environment '%s'", variable)};
}

// Loading.

void load_over(std::optional<MessageTable>& table, std::string_view file) {
    // Loading into an existing table adds to it; without one, the table stays empty if the file
    // cannot be loaded.
    if (table) {
        load_messages(*table, file, find_variable);
    } else {
        table = load_messages(file, find_variable);
    }
}

/// The last file first, so that the first one wins. There is a table afterwards.
void load_all_over(std::optional<MessageTable>& table, const std::vector<std::string>& files) {
    std::for_each(files.rbegin(), files.rend(), [&](const auto& file) { load_over(table, file); });
    // Callers dereference the table afterwards, so an empty one stands in when no file was found.
    if (!table) table = msg_new();
}

std::vector<std::string> files_along(std::string_view expanded_list, std::string_view file_name) {
    std::vector<std::string> files = list_items(expanded_list);
    // Folding gives one file one spelling, which `overlays_after` needs because it compares names
    // as text.
    for (std::string& file : files) file = folded_path(dir_join(file, file_name));
    return files;
}

std::string base_file() {
    constexpr std::string_view home_variable = "FRVHOME";
    // Read from the process alone, since this variable is what leads to the configuration.
    const std::optional<std::string> home = environment_variable(home_variable);
    if (!home) {
        report_fatal(format_text("The environment variable '%s' is not defined\n", home_variable));
    }
    return folded_path(dir_join(dir_join(*home, "config"), configuration_file));
}

void trace_loading(std::string_view file) {
    report_trace(format_text("loading configuration file '%s'", file));
}

MessageTable load_base(const std::string& file) {
    trace_loading(file);
    // Lookups are limited to the process here. `find_variable` would ask for the configuration,
    // which on a first load is not stored yet, and so start the load again.
    std::optional<MessageTable> table = load_messages(file, from_process);
    if (!table) report_fatal(format_text("Error loading '%s'\n", file));

    // These settings go in after the base file and before any overlay, so the overlays are loaded
    // on top of them. A base file without the section gets neither.
    if (const auto variables = msg_section_index(*table, variables_section)) {
        const HeldSwitch not_to_be_stored(msg_parameter_mode, false);
        for (const std::string_view setting : {"WINDOWS = 1", "PC = 1"}) {
            static_cast<void>(msg_set(*table, *variables, setting));
        }
    }
    return std::move(*table);
}

/// The files along ENV as it now stands, without those at its end that are loaded already.
std::vector<std::string> overlays_after(const std::vector<std::string>& loaded) {
    // An undefined ENV is fatal as well, because the expansion then ends with `WF_UNDEFVAR`.
    const Expansion list = expand("?ENV", list_size, env_definitions());
    if (list.code != WF_OK) report_fatal("Error loading 'environ.cfg' files\n");

    // With the base and C loaded, the list A;B;C;base shrinks to A;B. The removal stops at the
    // first file from the end that is not loaded, so a loaded file further forward stays and is
    // loaded again in its place.
    std::vector<std::string> files = files_along(list.text, configuration_file);
    while (!files.empty() && std::ranges::count(loaded, files.back()) > 0) files.pop_back();
    return files;
}

// Loads from the lowest priority to the highest: the base, the last overlay, then the others from
// back to front.
void load_layers() {
    std::optional<MessageTable>& table = environment().configuration;
    const std::string base = base_file();
    // Must be stored before the overlays are sought, because expanding ?ENV reads this table.
    table = load_base(base);

    const std::vector<std::string> overlays = overlays_after({base});
    if (overlays.empty()) return;

    // The lowest overlay may redefine ENV for the rest.
    trace_loading(overlays.back());
    load_over(table, overlays.back());
    // ENV is expanded a second time here, now with the last overlay's definitions in force.
    load_all_over(table, overlays_after({base, overlays.back()}));
}

}  // namespace

std::optional<std::string> env_getvar(std::string_view name) {
    return part_of(find_variable(name), &Definition::value);
}

std::optional<std::string> env_getpath(std::string_view name) {
    return part_of(find_path_list(name), &Definition::value);
}

std::optional<std::string> env_var_origin(std::string_view name) {
    return part_of(find_variable(name), &Definition::origin);
}

std::optional<std::string> env_entry_origin(std::string_view name) {
    if (name != temporary_variable) return env_var_origin(name);
    return part_of(from_configuration(variables_section, name), &Definition::origin);
}

std::optional<std::string> env_path_origin(std::string_view name) {
    return part_of(find_path_list(name), &Definition::origin);
}

const Definitions& env_definitions() {
    // Expanders hold a reference to this object, so it lives as long as the process.
    static const auto* const definitions = new Definitions{find_variable, find_path_list};
    return *definitions;
}

void env_load() {
    report_trace("LOADING ENVIRONMENT FILES ....");
    {
        // Both switches return to their former states at the end of the block, before the closing
        // trace.
        const HeldSwitch silence(err_set_verbose, false);
        // The configuration may use $TMP even when it is loaded for the sake of $TMP.
        const HeldSwitch fresh_start(set_deriving, false);
        load_layers();
    }
    report_trace("LOADING ENVIRONMENT FILES ....done.");
}

// The temporary directory and the other two tables are not touched.
void env_free_env() {
    environment().configuration.reset();
}

// `visit` must not reload or forget the configuration, as the loop walks the table itself.
int env_each_var(const std::function<int(Assignment)>& visit) {
    const MessageTable& table = *loaded_configuration();
    const std::optional<std::size_t> section = msg_section_index(table, variables_section);
    if (!section) return -1;

    for (const PoolOffset version : table.sections[*section].entries) {
        const std::optional<Assignment> variable = split_parameter(pool_text(table, version));
        // An entry that is not an assignment ends the walk, and the result is then 0.
        if (!variable) break;
        const std::string value = value_of_version(table, version).value;
        // The value passed is a view of a local string, valid only during the call.
        if (const int result = visit({variable->name, env_trim(value)})) return result;
    }
    return 0;
}

std::optional<Assignment> env_split_assign(std::string_view text) {
    return split_parameter(env_trim(text));
}

std::string_view env_trim(std::string_view text) {
    return platform::trim(text);
}

MessageTable env_load_list(std::optional<MessageTable> table, std::string_view directories,
                           std::string_view file_name) {
    const Expansion list = expand(directories, list_size, env_definitions());
    const Expansion name = expand(file_name, name_size, env_definitions());
    load_all_over(table, files_along(list.text, name.text));
    return std::move(*table);
}

WfError env_load_files(std::string_view file_name, std::string_view directories) {
    // A blank name asks for nothing and succeeds without touching the table.
    if (env_trim(file_name).empty()) return WF_OK;

    const Expansion list = expand(directories, list_size, env_definitions());
    if (list.code != WF_OK) return WF_ERROR;
    const Expansion name = expand(file_name, name_size, env_definitions());
    if (name.code != WF_OK) return WF_ERROR;

    // From here on the result is `WF_OK` even if no directory holds the file; the table then
    // exists but may be empty.
    load_all_over(environment().file_names, files_along(list.text, name.text));
    return WF_OK;
}

std::optional<std::string> env_files_value(std::string_view section, std::string_view name) {
    return part_of(parameter_in(environment().file_names, section, name), &Definition::value);
}

void env_free_files() {
    environment().file_names.reset();
}

WfError env_load_msg(std::string_view file_name, std::string_view directory) {
    // The file must be found before anything is loaded, so a failed search leaves the messages as
    // they were.
    const Expansion file = locate(dir_join(directory, file_name), env_definitions());
    if (file.code != WF_OK) return WF_ERROR;

    load_over(environment().messages, file.text);
    return environment().messages ? WF_OK : WF_ERROR;
}

std::optional<std::string> env_msg_text(std::string_view section, std::size_t entry) {
    const std::optional<MessageTable>& table = environment().messages;
    const auto index = table ? msg_section_index(*table, section) : std::nullopt;
    return index ? msg_entry(*table, *index, entry) : std::nullopt;
}

std::optional<std::string> env_msg_value(std::string_view section, std::string_view name) {
    return part_of(parameter_in(environment().messages, section, name), &Definition::value);
}

// Message lookups find nothing until `env_load_msg` is called again.
void env_free_msg() {
    environment().messages.reset();
}

}  // namespace fravel::foundation
