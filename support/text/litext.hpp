// A catalogue as a table of texts with explicit lengths: columns 1 to 70 of a line hold the text,
// columns 71 and 72 its length, when that is not the trimmed one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fravel::support {

struct TextCatalogue {
    struct Line {
        std::string text;  ///< 70 characters.
        std::size_t length = 0;
    };

    /// At most 400; none when the catalogue is missing.
    std::vector<Line> lines;

    /// The line of that number, from 1; an empty one when it was not loaded.
    [[nodiscard]] Line line(int number) const;
};

/// Loads the catalogue `texte`.
[[nodiscard]] TextCatalogue litext();

/// Loads the catalogue `textg`.
[[nodiscard]] TextCatalogue litexg();

}  // namespace fravel::support
