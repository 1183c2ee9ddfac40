/*
 * Splits a packed input into its files and joins them again, with a name line as the only sign
 * that a file begins. pack adds one line end after each file's bytes and unpack takes it off, so
 * contents come back unchanged unless a line in them has the form of a name line.
 */
#include "fuzz/targets/input.hpp"

#include <algorithm>
#include <cctype>

namespace fravel::fuzz {
namespace {

constexpr std::string_view name_mark = "--- ";

bool is_name_line(std::string_view line) {
    // With the mark, this leaves 36 characters for the name.
    constexpr std::size_t longest_line = 40;
    if (!line.starts_with(name_mark) || line.size() > longest_line) return false;
    const std::string_view name = line.substr(name_mark.size());
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) != 0 &&
           std::ranges::all_of(
               name, [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}

}  // namespace

Input unpack(std::string_view packed) {
    Input input;
    for (std::size_t start = 0, end = 0; start < packed.size(); start = end + 1) {
        end = std::min(packed.find('\n', start), packed.size());
        const std::string_view line = packed.substr(start, end - start);
        if (is_name_line(line)) {
            input.push_back({.name = std::string(line.substr(name_mark.size()))});
        } else if (!input.empty()) {
            input.back().bytes.append(line) += '\n';
        }
    }
    for (InputFile& file : input) {
        // Empty when the next name line, or the end of the input, follows the name at once.
        if (!file.bytes.empty()) file.bytes.pop_back();
    }
    return input;
}

std::string pack(const Input& input) {
    std::string packed;
    for (const InputFile& file : input) {
        packed += std::string(name_mark) + file.name + '\n' + file.bytes + '\n';
    }
    return packed;
}

}  // namespace fravel::fuzz
