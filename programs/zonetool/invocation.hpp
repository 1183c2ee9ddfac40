// The command line as a sub-command gets it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fravel::zonetool {

using Words = std::vector<std::string>;

struct Invocation {
    std::string utility;  ///< The name under which the program was started.
    Words words;          ///< Those after the sub-command, cleaned.
    bool silent = false;
    bool verbose = false;
};

/// A sub-command; its result is the exit code.
using SubcommandHandler = int (*)(const Invocation&);

/// The usual result of a sub-command that has failed.
inline constexpr int failure = -1;

/// Takes the letters s and v out of the leading option words, and enclosing quotes off the rest.
[[nodiscard]] Invocation clean_words(std::string_view utility, std::span<const std::string> words);

/// The word that `clean_words` turns into this one, behind the options.
[[nodiscard]] std::string proof_against_cleaning(const std::string& word);

struct OptionsAndOperands {
    std::span<const std::string> options;  ///< The leading words that begin with "-".
    std::span<const std::string> operands;

    [[nodiscard]] bool has_option(char letter) const;
};

[[nodiscard]] OptionsAndOperands split_options(std::span<const std::string> words);

/// The option words without those letters; a word with no letter left is dropped.
[[nodiscard]] Words without_letters(std::span<const std::string> options, std::string_view letters);

/// The words with a blank between each two.
[[nodiscard]] std::string joined(std::span<const std::string> words);

/// Sends the text to the warning channel, and gives `failure`.
[[nodiscard]] int fail_with_warning(std::string_view text);

}  // namespace fravel::zonetool
