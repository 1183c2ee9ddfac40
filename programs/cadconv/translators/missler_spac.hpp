// SPAC files written for the Missler system: consecutive patches of 4 by 4 poles that join into a
// rectangular grid become one patchwork surface. Two passes, which meet in `$TMP/misstemp.res`.
#pragma once

#include <string>
#include <string_view>

namespace fravel::cadconv {

/// Copies the patches of a SPAC file named on the console into the patch file. Returns its name.
[[nodiscard]] std::string miss();

/// Groups the patches of the patch file into an output named on the console, which may not be the
/// SPAC file.
void crepatch(std::string_view spac_file);

}  // namespace fravel::cadconv
