// Frames from the name of an axis system: "CAD" or "CAO", "MACHINE", or else a frame file, whose
// name may hold variables and a path list.
#pragma once

#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"

namespace fravel::edgechain {

/// Defines a frame. A name that does not resolve leaves it as it is and gives the search's code.
WfError repenv_define(int frame, std::string_view name);

/// As `repenv_define`, with the frame's coordinates `scale` times as large.
WfError repenv_define_scaled(int frame, double scale, std::string_view name);

/// `repenv_define` and its scaled form for a blank-padded name; yields the frame's number.
/// `any_frame` takes the first free slot, and `FRAME_CAD` stays as it is.
Result<int> repenvf_define(int frame, std::string_view name);
Result<int> repenvf_define_scaled(int frame, float scale, std::string_view name);

}  // namespace fravel::edgechain
