/*
 * Reads past leading comment lines, then steps back so the first other line stays unread.
 */
#include "surface/files/sautcm.hpp"

namespace fravel::surface {

void sautcm(platform::TextReader& file) {
    std::optional<std::string_view> line = file.next_line();
    while (line && line->starts_with('#')) line = file.next_line();
    file.backspace();
}

}  // namespace fravel::surface
