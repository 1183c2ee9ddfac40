#include "programs/cadconv/dialogue/dialogue.hpp"

#include <algorithm>
#include <utility>

#include "foundation/names/forfile.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"
#include "platform/os/filesystem.hpp"
#include "programs/cadconv/files/cad_input.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::cadconv {
namespace {

using platform::IoError;

bool is_in_use(std::string_view name, FilesInUse in_use) {
    const std::string file = expanded(name);
    return std::ranges::any_of(
        in_use, [&](std::string_view other) { return platform::is_same_file(file, other); });
}

}  // namespace

void blank_lines(int count) {
    for (int i = 0; i < count; ++i) platform::console_list();
}

void show_prompt(std::string_view text) {
    platform::console_write(platform::layout(" ", platform::trim_right(text), " "));
}

std::string read_answer() {
    const std::optional<std::string> line = platform::console_read_line();
    if (!line) throw IoError(console_name, "expected an answer");
    return std::string(platform::trim_right(*line));
}

std::string ask(std::string_view prompt) {
    platform::console_write(prompt);
    return read_answer();
}

std::optional<int> read_integer_answer() {
    std::string answer = read_answer();
    while (answer.empty()) answer = read_answer();
    int value = 0;
    return parse_values(answer, value) ? std::optional(value) : std::nullopt;
}

int require_integer_answer(std::string_view expected) {
    const std::optional<int> value = read_integer_answer();
    if (!value) throw IoError(console_name, platform::layout("expected ", expected));
    return *value;
}

std::string expanded(std::string_view name) {
    return foundation::ff_resolve_f(name).text;
}

platform::TextReader ask_input(std::string_view prompt) {
    while (true) {
        if (auto file = support::ouvseq(ask(prompt))) return std::move(*file);
    }
}

void require_other_file(std::string_view name, FilesInUse in_use) {
    if (is_in_use(name, in_use)) throw IoError(name, "cannot be both read and written");
}

std::optional<platform::TextWriter> try_create_output(std::string_view name, FilesInUse in_use) {
    if (is_in_use(name, in_use)) return std::nullopt;
    auto file = support::ouvseq(name, support::WriteMode::create);
    if (!file) return std::nullopt;
    return std::move(*file);
}

platform::TextWriter create_output(std::string_view name, FilesInUse in_use) {
    require_other_file(name, in_use);
    return support::require_opensq(name, support::WriteMode::create);
}

}  // namespace fravel::cadconv
