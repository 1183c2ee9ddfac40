// Fiat neutral files: Bezier patches and curves, NURBS surfaces and curves, and trimmed NURBS
// surfaces, chosen by layer and by kind. The dialogue is Italian.
#pragma once

namespace fravel::cadconv {

/// Translates a Fiat neutral file named on the console.
void fiatfrv();

}  // namespace fravel::cadconv
