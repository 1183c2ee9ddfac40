#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/diagnostics/gcompt.hpp"
#include "programs/facetmk/settings.hpp"
#include "support/text/chtexg.hpp"

namespace fravel::facetmk {

/// The bar on the console, and the debug line that announces each face and piece.
class Progress {
public:
    /// Shows the empty bar.
    Progress(int surface_count, support::TextCache& texts, const Settings& settings);

    void take_plane_face(int number);

    /// The pieces of one surface advance the bar once.
    void take_piece(int number, std::string_view label);

private:
    void advance();
    void announce(int number, std::string_view label);

    foundation::ProgressBar bar_;
    int total_;
    int done_ = 0;
    int taken_ = 0;  ///< Faces and pieces.
    int last_number_ = 0;
    std::optional<std::string> debug_title_;
};

}  // namespace fravel::facetmk
