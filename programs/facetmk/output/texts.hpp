// What a run shows in the user's language.
#pragma once

#include "programs/facetmk/settings.hpp"
#include "support/text/chtexg.hpp"

namespace fravel::facetmk {

/// Clears the console and shows the program's banner.
void affentet(support::TextCache& texts);

/// Starts the work zone's journal.dat afresh, with its framed header.
void write_journal_header(support::TextCache& texts, const Settings& settings);

}  // namespace fravel::facetmk
