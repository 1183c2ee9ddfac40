#include <algorithm>
#include <utility>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/names/messages.hpp"
#include "foundation/system/dirfuns.hpp"
#include "platform/io/text.hpp"
#include "platform/io/text_file.hpp"

namespace fravel::foundation {
namespace {

using platform::format_text;
using platform::TextReader;
using platform::trim_left;

constexpr int deepest_condition = 7;

/// How a file's lines enter the table.
struct LoadKind {
    std::size_t (*open_section)(MessageTable&, std::string_view);
    WfError (*take_entry)(MessageTable&, std::size_t, std::string_view, MessageSource);
};

constexpr LoadKind fresh_load{msg_add_section, msg_add_entry};
constexpr LoadKind overlay{msg_overlay_section, set_parameter};

/// A single "#" ends the line; "##" stands for the sign itself.
std::string without_comment(std::string_view line) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && line.substr(++i, 1) != "#") break;
        text += line[i];
    }
    return text;
}

struct FirstWord {
    std::string_view word;
    std::string_view rest;
};

FirstWord first_word(std::string_view text) {
    const std::size_t length = std::ranges::find_if(text, platform::is_blank) - text.begin();
    return {text.substr(0, length), trim_left(text.substr(length))};
}

std::string_view without_brackets(std::string_view condition) {
    const auto closes = [](char c) { return platform::is_blank(c) || c == ')' || c == '}'; };
    while (condition.size() > 1 && closes(condition.back())) condition.remove_suffix(1);
    if (condition.starts_with('(') || condition.starts_with('{')) condition.remove_prefix(1);
    return condition;
}

/// One file on its way into a table.
class Loader {
public:
    Loader(TextReader file, std::string_view path, MessageTable& table, LoadKind kind,
           const Lookup& variable)
        : file_(std::move(file)), path_(path), table_(table), kind_(kind), variable_(variable) {}

    void load();

private:
    void take_line(std::string_view line);
    void take_keyword(std::string_view line);
    [[nodiscard]] bool condition_holds(std::string_view line) const;
    void skip_block();

    [[noreturn]] void fail(std::string_view problem) const {
        msg_load_error(path_, file_.line_number(), problem);
    }

    [[noreturn]] void fail_to_store() const { msg_load_error(path_, 0, "Error loading file."); }

    TextReader file_;
    std::string_view path_;
    MessageTable& table_;
    LoadKind kind_;
    const Lookup& variable_;
    std::optional<PoolOffset> stored_path_;
    std::optional<std::size_t> section_;
    int open_conditions_ = 0;
};

void Loader::load() {
    stored_path_ = dyn_store_string(table_.pool, path_);
    if (!stored_path_) fail_to_store();

    while (const std::optional<std::string_view> line = file_.next_line()) {
        take_line(without_comment(platform::trim_right(*line)));
    }
    if (open_conditions_ > 0) msg_load_error(path_, -1, "'/if' without '/endif' at end of file.");
    dyn_shrink(table_.pool);
}

void Loader::take_line(std::string_view line) {
    const std::string_view text = trim_left(line);
    if (text.empty()) return;

    if (text.starts_with('/') && !text.starts_with("//")) {
        take_keyword(text);
    } else if (text.starts_with('[')) {
        section_ = kind_.open_section(table_, text.substr(0, text.find(']')).substr(1));
    } else if (section_) {
        const MessageSource source{stored_path_, file_.line_number()};
        if (kind_.take_entry(table_, *section_, line, source) != WF_OK) fail_to_store();
    }
}

void Loader::take_keyword(std::string_view line) {
    if (line.starts_with("/if")) {
        if (++open_conditions_ > deepest_condition) {
            fail(format_text("too many nested conditions: %s", line));
        }
        if (!condition_holds(line)) skip_block();
    } else if (line.starts_with("/else")) {
        if (open_conditions_ == 0) fail("'/else' without '/if'");
        skip_block();
    } else if (line.starts_with("/endif")) {
        if (open_conditions_ == 0) fail("'/endif' without '/if'");
        --open_conditions_;
    } else {
        fail(format_text("Unknown keyword : '%s'", line));
    }
}

bool Loader::condition_holds(std::string_view line) const {
    constexpr std::string_view keyword = "/if";
    const auto [name, test] = first_word(without_brackets(trim_left(line.substr(keyword.size()))));
    const std::optional<Definition> found = variable_(name);
    if (test.empty()) return found.has_value();
    if (!found) {
        report_warning(format_text("load_messages: file '%s' line %d, unknown variable : %s\n",
                                   path_, file_.line_number(), line));
        return false;
    }
    const auto [comparison, operand] = first_word(test);
    if (comparison == "==") return found->value == operand;
    if (comparison == "!=") return found->value != operand;
    fail(format_text("invalid condition: %s", line));
}

/// Passes over the lines up to the "/else" or "/endif" of the innermost open condition.
void Loader::skip_block() {
    std::int64_t nested = 0;
    while (const std::optional<std::string_view> line = file_.next_line()) {
        const std::string_view text = trim_left(*line);
        if (text.starts_with("/if")) ++nested;
        if (text.starts_with("/else") && nested == 0) return;
        if (text.starts_with("/endif") && nested-- == 0) {
            --open_conditions_;
            return;
        }
    }
    fail("'/if' without '/endif'");
}

/// False when the file is missing.
bool load_file(MessageTable& table, std::string_view path, LoadKind kind, const Lookup& variable) {
    std::optional<TextReader> file = TextReader::open(path);
    if (!file) {
        if (dir_exists(path)) msg_load_error(path, 0, "Error opening file - currently used?");
        return false;
    }
    Loader(std::move(*file), path, table, kind, variable).load();
    return true;
}

}  // namespace

std::optional<MessageTable> load_messages(std::string_view path, const Lookup& variable) {
    MessageTable table = msg_new();
    if (!load_file(table, path, fresh_load, variable)) return std::nullopt;
    return table;
}

void load_messages(MessageTable& table, std::string_view path, const Lookup& variable) {
    load_file(table, path, overlay, variable);
}

void msg_load_error(std::string_view path, std::int64_t line, std::string_view text) {
    report_fatal(format_text("load_messages: file '%s', line %d : %s", path, line, text));
}

}  // namespace fravel::foundation
