// How near points and straight connections come to a closed contour.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "programs/flatfin/contour/polygon.hpp"

namespace fravel::flatfin {

/// It views the contour.
class Clearance {
public:
    explicit Clearance(std::span<const Vec2> contour);

    /// Whether the contour comes nearer to the point than `limit`.
    [[nodiscard]] bool too_close(Vec2 point, double limit);

    /// Whether a straight connection crosses the contour or passes a vertex nearer than `limit`.
    /// Between ends that keep that distance, no other part of the contour can come nearer.
    [[nodiscard]] bool obstructs(Segment2 connection, double limit);

    /// The segments that the point lies beside, nearer than `reach`.
    [[nodiscard]] std::vector<Segment2> segments_beside(Vec2 point, float reach) const;

    /// Whether the point lies on the side to which the contour is offset.
    [[nodiscard]] bool is_on_the_left(Vec2 point) const;

private:
    template <class IsObstacle>
    bool is_stopped_again(const IsObstacle& is_obstacle);

    IndexedPolygon polygon_;
    BoxTree::Cursor cursor_;
    bool counter_clockwise_;
    std::optional<std::size_t> last_obstacle_;  ///< What stopped one query usually stops the next.
};

}  // namespace fravel::flatfin
