// Lines of a surface as text, in the layout of a toolpath, for looking at.
#pragma once

#include "platform/io/text_file.hpp"
#include "programs/facetmk/sampling/grid.hpp"

namespace fravel::facetmk {

/// outil1.res in the current directory: the initial sample of every piece.
class SampleListing {
public:
    SampleListing();

    void write(const Grid& sample);
    void close() { file_.close(); }

private:
    platform::TextWriter file_;
};

enum class IsoListing { full, reduced };

/// Lists iso-lines of the surface, those along u first. `spaces` counts the spaces between the
/// lines along each direction (a third of them, and at least 2, in a reduced listing), and `chords`
/// the chords of each such line.
void lstiso(surface::CurrentSurface& surface, const surface::ParameterBox& box,
            PerDirection<float> spaces, Counts chords, IsoListing listing,
            platform::TextWriter& file);

}  // namespace fravel::facetmk
