// Intergraph B-spline listings: blocks "BSsurface" and "BScurve", with one real to a line and each
// integer behind its caption. The dialogue comes from the text catalogue.
#pragma once

namespace fravel::cadconv {

/// Translates the surfaces or the curves of a listing named on the console.
void ig();

}  // namespace fravel::cadconv
