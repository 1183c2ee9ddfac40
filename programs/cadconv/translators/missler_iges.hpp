// Surface files made from IGES files of the Missler system. A line that holds "$" begins a surface;
// its restrictions in (u,v) are rewritten, with the pieces along the border of their box joined.
#pragma once

namespace fravel::cadconv {

/// What becomes of consecutive blocks that name the same surface.
enum class RepeatedSurfaces { keep, merge };

/// Rewrites a surface file named on the console.
void missedge(RepeatedSurfaces repeats);

}  // namespace fravel::cadconv
