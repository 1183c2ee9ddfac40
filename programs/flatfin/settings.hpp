// What the parameters of the current tool ask of the run.
#pragma once

#include <optional>

#include "programs/flatfin/passes/calpas.hpp"
#include "programs/flatfin/slicer/gbtool.hpp"
#include "support/tool/outildat.hpp"

namespace fravel::flatfin {

struct CornerSettings {
    int toolpath = 0;  ///< Whose frame the sweeps were made in.
    ToolShape tool;    ///< With the allowance.
};

struct Settings {
    PassSettings passes;
    std::optional<CornerSettings> corners;  ///< Nothing when the corner reconstruction is off.
    float height_offset = 0;                ///< From a level to its height in the result files.
};

/// No tool data, or a length of a million or more, is a fatal error.
[[nodiscard]] Settings settings_from(const support::ToolData& tool);

}  // namespace fravel::flatfin
