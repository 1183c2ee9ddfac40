// Parallel lines over the zone near a set of contours.
#pragma once

#include <span>
#include <vector>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"
#include "platform/io/unformatted_file.hpp"

namespace fravel::flatfin {

/// Stretches of lines, line after line in ascending order, and ascending on each.
struct Hatching {
    std::vector<Segment2> constant_x;
    std::vector<Segment2> constant_y;
};

/// The stretches within `reach` of the contours on lines `step` apart, which cover `box` and the
/// reach around it. The list may hold separators. A step below 0.001 gives no lines.
[[nodiscard]] Hatching hachur(std::span<const Vec2> contours, const Box2& box, float reach,
                              float step);

/// Writes a line file: records of x, y, z, each stretch at height 0 between two separators.
void write_stretches(platform::UnformattedWriter& file, std::span<const Segment2> stretches);

}  // namespace fravel::flatfin
