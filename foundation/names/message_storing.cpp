#include <utility>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/names/messages.hpp"
#include "foundation/system/dirfuns.hpp"
#include "platform/io/text.hpp"
#include "platform/io/text_file.hpp"
#include "platform/os/filesystem.hpp"

namespace fravel::foundation {
namespace {

using platform::format_text;
using platform::TextWriter;

/// The new contents of a message file, written beside it so that a failure leaves it as it was.
class Draft {
public:
    Draft(MessageTable& table, std::string_view path)
        : table_(table),
          path_(path),
          name_(std::string(dir_split(path).directory) + "messages.tmp"),
          file_(create(name_)) {}

    void write_section(const MessageSection& section) {
        file_.write_line(format_text("[%s]", section.name));
        ++lines_;
    }

    void write_entry(PoolOffset version, std::optional<PoolOffset> source_file) {
        msg_print_entry(file_, table_, version, {source_file, ++lines_});
    }

    WfError replace_file() {
        file_.close();
        return platform::rename_file(name_, path_) ? WF_OK : WF_ERROR;
    }

private:
    static TextWriter create(const std::string& name) {
        std::optional<TextWriter> file = TextWriter::create(name);
        if (!file) report_fatal(format_text("Store messages : error opening file '%s'", name));
        return std::move(*file);
    }

    MessageTable& table_;
    std::string_view path_;
    std::string name_;
    TextWriter file_;
    std::int64_t lines_ = 0;
};

/// The version of an entry that belongs in the file.
std::optional<PoolOffset> version_for(const MessageTable& table, PoolOffset current,
                                      std::string_view path) {
    const MessageEntryHeader& latest = table.versions.at(current);
    if (!latest.source.file && latest.parameter && !latest.hidden) return current;

    for (std::optional<PoolOffset> version = current; version;) {
        const MessageEntryHeader& header = table.versions.at(*version);
        const std::optional<PoolOffset> file = header.source.file;
        if (!header.hidden && file && pool_text(table, *file) == path) return version;
        version = header.previous;
    }
    return std::nullopt;
}

PoolOffset store_path(MessageTable& table, std::string_view path) {
    const std::optional<PoolOffset> stored = dyn_store_string(table.pool, path);
    if (!stored) report_fatal(format_text("Store messages : error saving file name '%s'", path));
    return *stored;
}

/// Written as they are, a "#" and a line end would cut the entry short at the next load.
std::string escaped(std::string_view text) {
    std::string line;
    for (const char c : text) {
        switch (c) {
            case '#': line += "##"; break;
            case '\n': line += "\\n"; break;
            default: line += c;
        }
    }
    return line;
}

}  // namespace

WfError store_messages(MessageTable& table, std::string_view path) {
    Draft draft(table, path);
    const PoolOffset stored_path = store_path(table, path);
    for (const MessageSection& section : table.sections) {
        bool section_written = false;
        for (const PoolOffset current : section.entries) {
            const std::optional<PoolOffset> version = version_for(table, current, path);
            if (!version) continue;
            if (!std::exchange(section_written, true)) draft.write_section(section);
            draft.write_entry(*version, stored_path);
        }
    }
    return draft.replace_file();
}

WfError store_messages_all(MessageTable& table, std::string_view path) {
    Draft draft(table, path);
    store_path(table, path);
    for (const MessageSection& section : table.sections) {
        draft.write_section(section);
        for (const PoolOffset version : section.entries) {
            draft.write_entry(version, table.versions.at(version).source.file);
        }
    }
    return draft.replace_file();
}

void msg_print_entry(TextWriter& file, MessageTable& table, PoolOffset version,
                     MessageSource source) {
    file.write_line(escaped(without_references(pool_text(table, version))));
    table.versions.at(version).source = source;
}

}  // namespace fravel::foundation
