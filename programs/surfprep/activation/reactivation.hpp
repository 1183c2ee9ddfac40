#pragma once

namespace fravel::surfprep {

/// The numbered record of zone.inf in which a 1 asks for a reactivation.
inline constexpr int ZREC_REACTIVATE = 33;

/// When that record or the marker $FRVZONE/reactive asks for it: withdraws the request, deletes
/// the surface base and makes every entry of the activation list wait again.
void trtreac();

}  // namespace fravel::surfprep
