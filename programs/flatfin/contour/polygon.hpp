// Questions about one closed contour: what lies inside it, and which way it runs.
#pragma once

#include <span>

#include "foundation/space/vec.hpp"
#include "programs/flatfin/contour/box_tree.hpp"
#include "support/maths/polygons.hpp"

namespace fravel::flatfin {

using support::Locus;
using support::Orientation;
using support::ptdans;

/// Orientation of a closed contour, by a vote of points a tenth of `sample_offset` (but 0.1 to 1)
/// to the left of its segments.
[[nodiscard]] Orientation sensco(std::span<const Vec2> contour, double sample_offset);

/// `ptdans` for many points: the same answers, through an index. It views the contour.
class IndexedPolygon {
public:
    explicit IndexedPolygon(std::span<const Vec2> contour)
        : contour_(contour), segments_(BoxTree::of_segments(contour)) {}

    [[nodiscard]] bool contains(Vec2 point) const;

    [[nodiscard]] std::span<const Vec2> contour() const { return contour_; }
    [[nodiscard]] const BoxTree& segments() const { return segments_; }

private:
    std::span<const Vec2> contour_;
    BoxTree segments_;
};

}  // namespace fravel::flatfin
