// Message and configuration files: named sections of text entries. An entry "NAME = value" is a
// parameter; a file loaded over a table, or the program, gives it a new version, in which "+"
// stands for the value it replaces. `docs/configuration.md` describes the syntax.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/memory/dynamic.hpp"
#include "foundation/names/lookup.hpp"

namespace fravel::platform {
class TextWriter;
}

namespace fravel::foundation {

/// Where a text lies in its table's pool.
using PoolOffset = std::int32_t;

/// The origin of whatever no file holds as it stands.
inline constexpr std::string_view set_by_program = "set by program";

/// Where a version of an entry comes from; by default, from the program.
struct MessageSource {
    std::optional<PoolOffset> file;  ///< The file's path.
    std::int64_t line = 0;
};

/// What is known of one version of an entry.
struct MessageEntryHeader {
    MessageSource source;
    std::optional<PoolOffset> previous;  ///< The version that it replaced.
    bool parameter = true;               ///< The parameter mode when it was made.
    bool hidden = false;
};

struct MessageSection {
    std::string name;                 ///< At most 31 characters.
    std::vector<PoolOffset> entries;  ///< The current version of each.
};

/// Sections and their entries are numbered from 0. A number out of range gives nothing, or
/// `WF_ERROR`, as does a pool that has used up the budget of permanent memory.
struct MessageTable {
    DynamicStorage pool;  ///< The text of every version, and the paths of their files.
    std::map<PoolOffset, MessageEntryHeader> versions;
    std::vector<MessageSection> sections;
};

struct Assignment {
    std::string_view name;
    std::string_view value;
};

/// "NAME = value" cut at its first "=". The value keeps its trailing blanks.
[[nodiscard]] std::optional<Assignment> split_parameter(std::string_view text);

// Tables and sections.

/// An empty table.
[[nodiscard]] MessageTable msg_new();

/// Empties the table and releases its memory.
void msg_free(MessageTable& table);

/// The first section of exactly that name.
[[nodiscard]] std::optional<std::size_t> msg_section_index(const MessageTable& table,
                                                           std::string_view name);

/// The name of a section.
[[nodiscard]] std::optional<std::string> msg_section_name(const MessageTable& table,
                                                          std::size_t section);

/// Appends a section, even when one has that name, and returns its number.
std::size_t msg_add_section(MessageTable& table, std::string_view name);
std::size_t msg_new_section(MessageTable& table, std::string_view name);

/// The first section of that name, appended when there is none.
std::size_t msg_overlay_section(MessageTable& table, std::string_view name);

// Reading entries.

/// A text of the pool, valid until the table next changes.
[[nodiscard]] std::string_view pool_text(const MessageTable& table, PoolOffset text);

/// The current text of an entry; empty when it is hidden.
[[nodiscard]] std::optional<std::string> msg_entry(const MessageTable& table, std::size_t section,
                                                   std::size_t entry);

struct MessageValue {
    Definition definition;
    MessageEntryHeader header;
};

/// The first parameter of that name that is not hidden, each "+" replaced by what it stands for.
[[nodiscard]] std::optional<MessageValue> msg_value_ex(const MessageTable& table,
                                                       std::size_t section, std::string_view name);

/// The value alone.
[[nodiscard]] std::optional<std::string> msg_value(const MessageTable& table, std::size_t section,
                                                   std::string_view name);

/// The value of one version of a parameter. One that grows without bounds is a fatal error.
[[nodiscard]] Definition value_of_version(const MessageTable& table, PoolOffset version);

/// The header of the version whose text holds that position of the pool.
[[nodiscard]] std::optional<MessageEntryHeader> msg_entry_header(const MessageTable& table,
                                                                 PoolOffset position);

/// Where that version comes from: "from 'file' line 3" or "set by program".
[[nodiscard]] std::optional<std::string> msg_origin(const MessageTable& table, PoolOffset position);

// Changing entries.

/// Whether new versions count as parameters, which `store_messages` keeps. On at the start; returns
/// the previous state.
bool msg_parameter_mode(bool on);

/// Appends an entry.
WfError msg_add_entry(MessageTable& table, std::size_t section, std::string_view text,
                      MessageSource source);

/// Gives an entry a new version, in which each single "+" refers to the current one.
WfError msg_update_entry(MessageTable& table, std::size_t section, std::size_t entry,
                         std::string_view text, MessageSource source);

/// Updates or appends the parameter "NAME = value"; any other text is refused with a warning.
WfError set_parameter(MessageTable& table, std::size_t section, std::string_view text,
                      MessageSource source);

/// `set_parameter` by the program.
WfError msg_set(MessageTable& table, std::size_t section, std::string_view text);

/// Sets an entry by its number; missing entries before it become "undefined message".
WfError msg_set_at(MessageTable& table, std::size_t section, std::size_t entry,
                   std::string_view text);

enum class Hiding { done = 0, no_such_section = -1, no_such_name = -2 };

/// Hides the first parameter of that name, with its earlier versions, until it is set again.
Hiding msg_hide(MessageTable& table, std::size_t section, std::string_view name);

/// `msg_hide` of the name in a text "NAME = value".
Hiding msg_hide_entry(MessageTable& table, std::size_t section, std::string_view text);

/// The text with a line end for every backslash that is followed by "n".
[[nodiscard]] std::string msg_unescape(std::string_view text);

/// `msg_unescape` on the current text of every entry.
void msg_unescape_all(MessageTable& table);

/// A version's text as it was given: a plain "+" for each reference.
[[nodiscard]] std::string without_references(std::string_view text);

// Files. `variable` answers their conditions, and every error in one is fatal.

/// The file as a new table; nothing when it is missing.
[[nodiscard]] std::optional<MessageTable> load_messages(std::string_view path,
                                                        const Lookup& variable);

/// Lays the file, which may only hold parameters, over the table. A missing file changes nothing.
void load_messages(MessageTable& table, std::string_view path, const Lookup& variable);

/// The fatal error of a load.
[[noreturn]] void msg_load_error(std::string_view path, std::int64_t line, std::string_view text);

/// Replaces the file, in one step, by the versions that came from it and the parameters that the
/// program has set. Comments and conditions are not kept.
WfError store_messages(MessageTable& table, std::string_view path);

/// Replaces the file, in one step, by every section and the current text of every entry.
WfError store_messages_all(MessageTable& table, std::string_view path);

/// Writes a version as one line of a file, and makes `source` its origin.
void msg_print_entry(platform::TextWriter& file, MessageTable& table, PoolOffset version,
                     MessageSource source);

}  // namespace fravel::foundation
