#pragma once

#include "programs/surfprep/reports.hpp"
#include "surface/curves/frvini31.hpp"
#include "surface/handover/plane_file.hpp"

namespace fravel::surfprep {

/// What the work zone and the option files of the configuration ask of a run.
struct Options {
    float zone_scale = 1;
    surface::RunMode run_mode = surface::RunMode::full;
    surface::CurveSettings curves;

    bool inverts_offsets = false;  ///< offset.inv

    /// optregv: on a tabulated cylinder v reaches the end of the sweep at its range's length.
    bool sweep_spans_v_range = false;

    /// optreguv: there, too, u is the guide's own parameter and v a length.
    bool sweep_in_own_units = false;

    /// optudeb: a guide's own parameter is taken as it is, wherever its range starts.
    bool guide_keeps_start = false;

    int parmiss = 10;   ///< The most breakpoints of a patchwork that a piece passes over.
    int parnurbs = 20;  ///< The same for knots; below 1, minus the single knots to skip.
};

/// Reads the options, and announces those that are on.
[[nodiscard]] Options read_options(Reports& reports);

}  // namespace fravel::surfprep
