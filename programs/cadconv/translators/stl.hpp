// ASCII STL: each triangle becomes a planar face bounded by a closed polyline.
#pragma once

namespace fravel::cadconv {

/// Translates an ASCII STL file named on the console.
void stereo();

}  // namespace fravel::cadconv
