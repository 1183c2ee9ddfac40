// The menu of the site's CAD interfaces. The choice becomes the procedure file `inttrav.prc`, which
// the procedure interpreter runs afterwards.
#pragma once

namespace fravel::cadconv {

/// Shows the menu and writes the procedure file. A malformed menu file leaves none.
void frvintmn();

}  // namespace fravel::cadconv
