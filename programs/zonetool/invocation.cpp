#include "programs/zonetool/invocation.hpp"

#include <algorithm>
#include <utility>

#include "foundation/diagnostics/frverr.hpp"

namespace fravel::zonetool {
namespace {

bool is_quoted(std::string_view word) {
    return (word.starts_with('\'') || word.starts_with('"')) && word.back() == word.front();
}

std::string without_quotes(std::string_view word) {
    if (is_quoted(word)) {
        word.remove_prefix(1);
        if (!word.empty()) word.remove_suffix(1);
    }
    return std::string(word);
}

}  // namespace

Invocation clean_words(std::string_view utility, std::span<const std::string> words) {
    const OptionsAndOperands given = split_options(words);
    Invocation call{.utility = std::string(utility),
                    .words = without_letters(given.options, "sv"),
                    .silent = given.has_option('s'),
                    .verbose = given.has_option('v')};
    for (const std::string& word : given.operands) call.words.push_back(without_quotes(word));
    return call;
}

std::string proof_against_cleaning(const std::string& word) {
    return is_quoted(word) ? '"' + word + '"' : word;
}

bool OptionsAndOperands::has_option(char letter) const {
    return std::ranges::any_of(options, [letter](const std::string& word) {
        return word.find(letter) != std::string::npos;
    });
}

OptionsAndOperands split_options(std::span<const std::string> words) {
    const auto is_option = [](const std::string& word) { return word.starts_with('-'); };
    const auto first_operand = std::ranges::find_if_not(words, is_option);
    return {{words.begin(), first_operand}, {first_operand, words.end()}};
}

Words without_letters(std::span<const std::string> options, std::string_view letters) {
    Words kept;
    for (std::string word : options) {
        for (const char letter : letters) std::erase(word, letter);
        if (word != "-") kept.push_back(std::move(word));
    }
    return kept;
}

std::string joined(std::span<const std::string> words) {
    std::string line;
    for (const std::string& word : words) line += word + ' ';
    if (!line.empty()) line.pop_back();
    return line;
}

int fail_with_warning(std::string_view text) {
    foundation::err_warning(text);
    return failure;
}

}  // namespace fravel::zonetool
