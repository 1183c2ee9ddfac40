// How near points and straight connections come to a closed contour.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "programs/flatfin/contour/polygon.hpp"

namespace fravel::flatfin {

/// What a straight connection between two points of an offset meets on its way.
enum class Passage {
    clear,
    grazing,  ///< A vertex is nearer than the offset distance, but within the tolerance.
    blocked,
};

/// It views the contour.
class Clearance {
public:
    explicit Clearance(std::span<const Vec2> contour);

    /// Whether the contour comes nearer to the point than `limit`.
    [[nodiscard]] bool too_close(Vec2 point, double limit);

    /// Blocked when the connection crosses the contour or passes a vertex nearer than `offset` less
    /// `tolerance`. For ends that keep that distance, no other part of the contour can be nearer.
    [[nodiscard]] Passage passage(Segment2 connection, float offset, double tolerance);

    /// The segments that the point lies beside, nearer than `reach`.
    [[nodiscard]] std::vector<Segment2> segments_beside(Vec2 point, float reach) const;

    /// Whether the point lies on the side to which the contour is offset.
    [[nodiscard]] bool is_on_the_left(Vec2 point) const;

private:
    IndexedPolygon polygon_;
    bool counter_clockwise_;
    std::size_t last_obstacle_ = 0;  ///< What stopped one query usually stops the next.
};

}  // namespace fravel::flatfin
