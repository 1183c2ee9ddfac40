#include "foundation/names/messages.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "foundation/diagnostics/frverr.hpp"
#include "platform/io/text.hpp"

namespace fravel::foundation {
namespace {

using platform::format_text;

constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t longest_section_name = 31;
constexpr std::int32_t pool_increment = 1024;

/// A "+" that stands for an earlier version is stored with that version's offset: "+(0000002C)".
constexpr std::size_t reference_length = 11;

bool parameter_mode = true;

std::optional<PoolOffset> leading_reference(std::string_view text) {
    if (text.size() < reference_length || !text.starts_with("+(")) return std::nullopt;

    const char* const close = &text[reference_length - 1];
    std::uint32_t offset = 0;
    if (*close != ')' || std::from_chars(&text[2], close, offset, 16).ptr != close) {
        return std::nullopt;
    }
    return static_cast<PoolOffset>(offset);
}

/// The next "+" from `at` on that is not one of a pair.
std::size_t find_single_plus(std::string_view text, std::size_t at) {
    at = text.find('+', at);
    while (at != npos && text.substr(at, 2) == "++") at = text.find('+', at + 2);
    return at;
}

std::string with_references(std::string_view text, PoolOffset replaced) {
    const std::string reference = format_text("+(%08X)", replaced);
    std::string result;
    for (std::size_t at = 0; (at = find_single_plus(text, 0)) != npos; text.remove_prefix(at + 1)) {
        result.append(text.substr(0, at)).append(reference);
    }
    return result.append(text);
}

std::string origin_text(const MessageTable& table, MessageSource source) {
    if (!source.file) return std::string(set_by_program);
    return format_text("from '%s' line %d", pool_text(table, *source.file), source.line);
}

std::string origin_of_version(const MessageTable& table, PoolOffset version) {
    return origin_text(table, table.versions.at(version).source);
}

/// The value as stored; all of the text for an entry that is no parameter.
std::string_view stored_value(const MessageTable& table, PoolOffset version) {
    const std::string_view text = pool_text(table, version);
    return split_parameter(text).value_or(Assignment{"", text}).value;
}

std::string_view referenced_value(const MessageTable& table, PoolOffset version,
                                  std::string_view reference) {
    if (!table.versions.contains(version)) {
        report_trace(format_text("ref=[%s]\n", reference));
        return "$(FRVNULL)";
    }
    const std::string_view value = stored_value(table, version);
    report_trace(
        format_text("   %08X -> %s %s", version, value, origin_of_version(table, version)));
    return value;
}

std::string resolved_value(const MessageTable& table, PoolOffset version) {
    // Versions that each refer twice to the one before double the value every time.
    constexpr int most_references = 1000;
    constexpr std::size_t longest_value = 1 << 20;

    const std::string_view entry = pool_text(table, version);
    report_trace(format_text("   - %s %s", entry, origin_of_version(table, version)));
    std::string value(stored_value(table, version));
    int references = 0;
    for (std::size_t at = value.find('+'); at != npos; at = value.find('+', at)) {
        const std::string_view rest = std::string_view(value).substr(at);
        if (const std::optional<PoolOffset> earlier = leading_reference(rest)) {
            if (++references > most_references || value.size() > longest_value) {
                report_fatal(format_text("The value of '%s' %s is too long",
                                         without_references(entry),
                                         origin_of_version(table, version)));
            }
            value.replace(at, reference_length,
                          referenced_value(table, *earlier, rest.substr(0, reference_length)));
            report_trace(value);
        } else {
            if (rest.starts_with("++")) value.erase(at, 1);
            ++at;
        }
    }
    return value;
}

bool has_name(const MessageTable& table, PoolOffset version, std::string_view name) {
    const std::optional<Assignment> parameter = split_parameter(pool_text(table, version));
    return parameter && parameter->name == name;
}

/// The first entry of that name, hidden or not.
std::optional<std::size_t> find_entry(const MessageTable& table, std::size_t section,
                                      std::string_view name) {
    const std::vector<PoolOffset>& entries = table.sections[section].entries;
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        if (has_name(table, entries[entry], name)) return entry;
    }
    return std::nullopt;
}

bool has_entry(const MessageTable& table, std::size_t section, std::size_t entry) {
    return section < table.sections.size() && entry < table.sections[section].entries.size();
}

/// The text is a string of its own: a view could point into the pool, which is about to move.
std::optional<PoolOffset> add_version(MessageTable& table, const std::string& text,
                                      MessageSource source, std::optional<PoolOffset> previous) {
    const std::optional<PoolOffset> version = dyn_store_string(table.pool, text);
    if (version) table.versions[*version] = {source, previous, parameter_mode};
    return version;
}

void warn_of_non_parameter(const MessageTable& table, std::size_t section, std::string_view text,
                           MessageSource source) {
    const std::string who =
        source.file ? format_text("load_messages: file '%s',", pool_text(table, *source.file))
                    : "set_parameter : The program is";
    report_warning(format_text("%s trying to modify a non-parameter message: [%s] %s\n", who,
                               table.sections[section].name, text));
}

}  // namespace

std::optional<Assignment> split_parameter(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == npos) return std::nullopt;
    return Assignment{platform::trim(text.substr(0, equals)),
                      platform::trim_left(text.substr(equals + 1))};
}

MessageTable msg_new() {
    return {.pool = {.increment = pool_increment}};
}

void msg_free(MessageTable& table) {
    table = msg_new();
}

std::optional<std::size_t> msg_section_index(const MessageTable& table, std::string_view name) {
    const auto found = std::ranges::find(table.sections, name, &MessageSection::name);
    if (found == table.sections.end()) return std::nullopt;
    return found - table.sections.begin();
}

std::optional<std::string> msg_section_name(const MessageTable& table, std::size_t section) {
    if (section >= table.sections.size()) return std::nullopt;
    return table.sections[section].name;
}

std::size_t msg_add_section(MessageTable& table, std::string_view name) {
    table.sections.push_back({.name = std::string(name.substr(0, longest_section_name))});
    return table.sections.size() - 1;
}

std::size_t msg_new_section(MessageTable& table, std::string_view name) {
    return msg_add_section(table, name);
}

std::size_t msg_overlay_section(MessageTable& table, std::string_view name) {
    const auto found = msg_section_index(table, name.substr(0, longest_section_name));
    return found ? *found : msg_add_section(table, name);
}

std::string_view pool_text(const MessageTable& table, PoolOffset text) {
    const char* const start = dyn_addr(table.pool, text);
    return start == nullptr ? "" : start;
}

std::optional<std::string> msg_entry(const MessageTable& table, std::size_t section,
                                     std::size_t entry) {
    if (!has_entry(table, section, entry)) return std::nullopt;
    const PoolOffset version = table.sections[section].entries[entry];
    return std::string(table.versions.at(version).hidden ? "" : pool_text(table, version));
}

std::optional<MessageValue> msg_value_ex(const MessageTable& table, std::size_t section,
                                         std::string_view name) {
    if (section >= table.sections.size()) return std::nullopt;
    for (const PoolOffset version : table.sections[section].entries) {
        if (!has_name(table, version, name)) continue;
        const MessageEntryHeader& header = table.versions.at(version);
        if (!header.hidden) return MessageValue{value_of_version(table, version), header};
    }
    return std::nullopt;
}

std::optional<std::string> msg_value(const MessageTable& table, std::size_t section,
                                     std::string_view name) {
    std::optional<MessageValue> found = msg_value_ex(table, section, name);
    if (!found) return std::nullopt;
    return std::move(found->definition.value);
}

Definition value_of_version(const MessageTable& table, PoolOffset version) {
    const std::string_view value = stored_value(table, version);
    if (value.find('+') == npos) return {std::string(value), origin_of_version(table, version)};
    return {resolved_value(table, version), std::string(set_by_program)};
}

std::optional<MessageEntryHeader> msg_entry_header(const MessageTable& table, PoolOffset position) {
    const auto after = table.versions.upper_bound(position);
    if (after == table.versions.begin()) return std::nullopt;

    const auto& [start, header] = *std::prev(after);
    if (position - start > std::ssize(pool_text(table, start))) return std::nullopt;
    return header;
}

std::optional<std::string> msg_origin(const MessageTable& table, PoolOffset position) {
    const std::optional<MessageEntryHeader> header = msg_entry_header(table, position);
    if (!header) return std::nullopt;
    return origin_text(table, header->source);
}

bool msg_parameter_mode(bool on) {
    return std::exchange(parameter_mode, on);
}

WfError msg_add_entry(MessageTable& table, std::size_t section, std::string_view text,
                      MessageSource source) {
    if (section >= table.sections.size()) return WF_ERROR;
    const auto version = add_version(table, std::string(text), source, std::nullopt);
    if (!version) return WF_ERROR;
    table.sections[section].entries.push_back(*version);
    return WF_OK;
}

WfError msg_update_entry(MessageTable& table, std::size_t section, std::size_t entry,
                         std::string_view text, MessageSource source) {
    if (!has_entry(table, section, entry)) return WF_ERROR;
    PoolOffset& current = table.sections[section].entries[entry];
    const auto version = add_version(table, with_references(text, current), source, current);
    if (!version) return WF_ERROR;
    current = *version;
    return WF_OK;
}

WfError set_parameter(MessageTable& table, std::size_t section, std::string_view text,
                      MessageSource source) {
    if (section >= table.sections.size()) return WF_ERROR;
    text = platform::trim_left(text);
    const std::optional<Assignment> parameter = split_parameter(text);
    if (!parameter) {
        warn_of_non_parameter(table, section, text, source);
        return WF_ERROR;
    }
    const std::optional<std::size_t> entry = find_entry(table, section, parameter->name);
    return entry ? msg_update_entry(table, section, *entry, text, source)
                 : msg_add_entry(table, section, text, source);
}

WfError msg_set(MessageTable& table, std::size_t section, std::string_view text) {
    return set_parameter(table, section, text, {});
}

WfError msg_set_at(MessageTable& table, std::size_t section, std::size_t entry,
                   std::string_view text) {
    if (section >= table.sections.size()) return WF_ERROR;
    if (has_entry(table, section, entry)) return msg_update_entry(table, section, entry, text, {});

    while (table.sections[section].entries.size() < entry) {
        if (msg_add_entry(table, section, "undefined message", {}) != WF_OK) return WF_ERROR;
    }
    return msg_add_entry(table, section, text, {});
}

Hiding msg_hide(MessageTable& table, std::size_t section, std::string_view name) {
    if (section >= table.sections.size()) return Hiding::no_such_section;
    const std::optional<std::size_t> entry = find_entry(table, section, platform::trim(name));
    if (!entry) return Hiding::no_such_name;

    for (std::optional<PoolOffset> version = table.sections[section].entries[*entry]; version;) {
        MessageEntryHeader& header = table.versions.at(*version);
        header.hidden = true;
        version = header.previous;
    }
    return Hiding::done;
}

Hiding msg_hide_entry(MessageTable& table, std::size_t section, std::string_view text) {
    return msg_hide(table, section, text.substr(0, text.find('=')));
}

std::string msg_unescape(std::string_view text) {
    std::string result;
    for (std::size_t at = 0; (at = text.find("\\n")) != npos; text.remove_prefix(at + 2)) {
        result.append(text.substr(0, at)).push_back('\n');
    }
    return result.append(text);
}

void msg_unescape_all(MessageTable& table) {
    for (const MessageSection& section : table.sections) {
        for (const PoolOffset version : section.entries) {
            const std::string text = msg_unescape(pool_text(table, version));
            std::copy_n(text.c_str(), text.size() + 1, dyn_addr(table.pool, version));
        }
    }
}

std::string without_references(std::string_view text) {
    std::string result;
    for (std::size_t at = 0; (at = find_single_plus(text, 0)) != npos;) {
        result.append(text.substr(0, at + 1));
        text.remove_prefix(at + (leading_reference(text.substr(at)) ? reference_length : 1));
    }
    return result.append(text);
}

}  // namespace fravel::foundation
