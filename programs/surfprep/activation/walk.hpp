#pragma once

#include <optional>

#include "platform/io/text_file.hpp"
#include "programs/surfprep/activation/entries.hpp"
#include "programs/surfprep/reports.hpp"

namespace fravel::surfprep {

/// The open file of an entry.
struct ListedFile {
    platform::TextReader file;
    EntryState state;
    float factor;
    int entry;  ///< The record that holds the entry.
};

/// Writes $FRVZONE/transfo.dat as the identity, when a scaled zone has none.
void ectrans(float zone_scale);

/// Hands out the files of the activation list that wait to be read.
class ActivationWalk {
public:
    /// Appends the lines of activate.dat to the list, or else surface.dat and domaine.dat. A line
    /// that names a file but cannot be entered as it asks throws the `IoError` that names it, and
    /// none is appended.
    ActivationWalk(float zone_scale, Reports& reports);

    /// Marks the file handed out last as read, and opens the next that waits in that state. One
    /// that does not open is reported, and stays at `being_read`. After the last, the walk starts
    /// again from the top.
    [[nodiscard]] std::optional<ListedFile> ouvsuiv(EntryState state);

private:
    Reports& reports_;
    int position_ = 0;               ///< The record after which the search goes on.
    std::optional<int> open_entry_;  ///< Further down than that, when a rewrite moved the entry.
};

}  // namespace fravel::surfprep
