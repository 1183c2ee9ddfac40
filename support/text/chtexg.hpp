// Texts in the user's language: numbered lines of the catalogues, and of any other text file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/text/fichfuns.hpp"

namespace fravel::support {

inline constexpr std::string_view texte_name = "?TXT/texte.$FRVLANG";  ///< Tool parameter labels.
inline constexpr std::string_view textg_name = "?TXT/textg.$FRVLANG";  ///< The programs' texts.
inline constexpr std::size_t catalogue_line_length = 70;

/// The lines of a whole file, each cut to `line_length` (128 at most) and without trailing blanks.
/// A missing file is `cannot_open`, one of more than `max_lines` is `too_many_lines`.
Opened<std::vector<std::string>> chfich(std::string_view name, std::size_t max_lines,
                                        std::size_t line_length = 128);

/// `chfich` on the file of that name along the configuration path.
Opened<std::vector<std::string>> chfcfg(std::string_view name, std::size_t max_lines,
                                        std::size_t line_length = 128);

/// The text files that a run has asked for, each loaded once: at most 10, of 1000 lines in all.
/// More is fatal.
class TextCache {
public:
    /// The line of that number, from 1, without trailing blanks; else a message that it is missing.
    [[nodiscard]] std::string chtext(std::string_view file, int line);

    /// `chtext` on the catalogue `textg`.
    [[nodiscard]] std::string chtexg(int line);

    /// `chtext` on the catalogue `texte`.
    [[nodiscard]] std::string chtexe(int line);

private:
    struct LoadedFile {
        std::string name;
        std::vector<std::string> lines;
    };

    bool load(std::string_view file);

    std::vector<LoadedFile> files_;
    std::size_t lines_held_ = 0;
    std::string textg_file_;  ///< Expanded on first use.
    std::string texte_file_;
};

}  // namespace fravel::support
