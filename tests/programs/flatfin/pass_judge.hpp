// Judges passes and rest material by what a tool would do with them, without the contour engine.
#pragma once

#include <string>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::flatfin {

/// One island group, as the result files hold it.
struct MachinedGroup {
    std::vector<Polyline> boundary;
    std::vector<Polyline> passes;
    std::vector<Polyline> rest;
};

struct Machining {
    double tool_radius = 0;
    double step = 0;
    double first_distance = 1;
};

struct Verdict {
    bool leaves_region = false;  ///< The one fault that spoils the part.
    std::string faults;          ///< One a line; empty when the group is wholly right.
};

/// Every pass is closed, clockwise and at its distance from the boundary; the tool and the rest
/// material together cover the region; and the rest material lies where the tool does not come.
[[nodiscard]] Verdict judge(const MachinedGroup& group, const Machining& machining);

}  // namespace fravel::flatfin
