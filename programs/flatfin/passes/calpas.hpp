// The concentric finishing passes of one island group, and the material that they leave.
#pragma once

#include <functional>
#include <span>

#include "programs/flatfin/contour/point_list.hpp"

namespace fravel::flatfin {

/// What the passes need to know of the tool, in millimetres.
struct PassSettings {
    float offset_radius = 0;   ///< Of the part of the tool that lies flat on the level.
    float corner_radius = 0;   ///< The corner flag: 1 rounds the corners of the passes, 0 does not.
    float step = 0;            ///< From one pass to the next.
    int pass_count = 0;        ///< At most this many.
    float first_distance = 0;  ///< The least distance of the first pass from the boundary.
};

enum class LoopKind { pass, rest };

/// Takes closed loops for one result file. They are to be written backwards, last entry first.
using LoopWriter = std::function<void(LoopKind, std::span<const Vec2> entries)>;

/// Whether the offsets of a group succeeded, from the best case to the worst.
enum class PassStatus {
    complete,
    incomplete,  ///< An offset failed, and the passes or some rest material are left out.
    broken_off,  ///< The offset of a pass failed: the run cannot go on.
};

/// Writes the passes and the rest material of an island group: the outer contour,
/// counter-clockwise, then its holes, clockwise, all closed and kept apart by separators.
[[nodiscard]] PassStatus calpas(std::span<const Vec2> group, const PassSettings& settings,
                                const LoopWriter& write);

/// Once a group's loops are written: warns of an incomplete group of level number `level`, and
/// stops the program after one that broke off.
void report_pass_status(PassStatus status, int level);

}  // namespace fravel::flatfin
