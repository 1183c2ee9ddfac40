/*
 * Drives the progress bar and numbers the optional debug lines. Plane faces advance the bar one by
 * one, whereas pieces advance it once per run of equal numbers, so the pieces of one surface must
 * arrive together.
 */
#include "programs/facetmk/progress.hpp"

#include <utility>

#include "platform/io/list_directed.hpp"

namespace fravel::facetmk {

Progress::Progress(int surface_count, support::TextCache& texts, const Settings& settings)
    : total_(surface_count) {
    constexpr int surface_word = 6;
    if (settings.debug_lines) debug_title_ = texts.chtexg(surface_word);
    foundation::gcompt_progress(bar_, total_, 0);
}

void Progress::take_plane_face(int number) {
    advance();
    announce(number, " (plane)");
}

void Progress::take_piece(int number, std::string_view label) {
    announce(number, label);
    // Pieces numbered 7, 7, 8 advance the bar twice but count three times in taken_.
    if (std::exchange(last_number_, number) != number) advance();
}

void Progress::advance() {
    foundation::gcompt_progress(bar_, total_, ++done_);
}

void Progress::announce(int number, std::string_view label) {
    ++taken_;
    if (debug_title_) platform::console_list(*debug_title_, taken_, label, "#", number);
}

}  // namespace fravel::facetmk
