/*
 * Writes one-line messages to the console and cuts file names into parts. The msg functions fetch
 * a line of the catalogue through the text cache and hand it to the matching txt function, which
 * strips trailing blanks and puts one blank in front. The name functions build on each other: the
 * default name takes the stem, and the stem takes the name without its extension.
 */
#include "programs/cadconv/dialogue/ixmisc.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/io/layout.hpp"
#include "platform/io/text.hpp"
#include "platform/os/console.hpp"

namespace fravel::cadconv {
namespace {

using platform::layout;
using platform::trim_right;

// Gives 0 for a name without a directory, so the result always fits `substr`.
std::size_t start_of_last_component(std::string_view name) {
    const std::size_t directory_end = name.find_last_of("]/\\");
    return directory_end == std::string_view::npos ? 0 : directory_end + 1;
}

}  // namespace

void msgline(support::TextCache& texts, int line) {
    if (line < 0) {
        txtbeep(texts.chtexg(-line));
    } else {
        txtline(line == 0 ? std::string() : texts.chtexg(line));
    }
}

void msgask(support::TextCache& texts, int line) {
    txtask(texts.chtexg(std::abs(line)));
}

void msgtitle(support::TextCache& texts, int line) {
    txttitle(texts.chtexg(std::abs(line)));
}

void txtline(std::string_view text) {
    platform::console_line(layout(" ", trim_right(text)));
}

void txtask(std::string_view text) {
    platform::console_write(layout(" ", trim_right(text), " : "));
}

void txttitle(std::string_view text) {
    const std::size_t length = platform::trim(text).size();
    // Leading blanks are counted so that the dashes start under the text: two blanks and "Title"
    // give two blanks and five dashes.
    const std::size_t indent = trim_right(text).size() - length;
    txtline(text);
    txtline(std::string(indent, ' ').append(length, '-'));
}

void txtbeep(std::string_view text) {
    platform::console_line(layout(" ", trim_right(text), "\a"));
}

std::string lastcaps(std::string_view text, std::size_t count) {
    std::string capitals;
    std::ranges::copy_if(text, std::back_inserter(capitals),
                         [](char c) { return c >= 'A' && c <= 'Z'; });
    // The smaller of the two counts keeps the subtraction from wrapping below zero when there are
    // too few capitals.
    return capitals.substr(capitals.size() - std::min(count, capitals.size()));
}

std::string_view without_extension(std::string_view name) {
    name = trim_right(name);
    const std::size_t dot = name.rfind('.');
    // A dot in a directory's name begins no extension.
    return dot >= start_of_last_component(name) ? name.substr(0, dot) : name;
}

std::string_view fstem(std::string_view name) {
    const std::string_view path = without_extension(name);
    return path.substr(start_of_last_component(path));
}

std::string fdefname(std::string_view name, std::string_view extension) {
    // The extension brings its own dot: "ori/test.spa" with ".frv" gives "test.frv".
    return layout(fstem(name), extension);
}

}  // namespace fravel::cadconv
