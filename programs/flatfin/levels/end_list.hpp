// The starts, or the ends, of the runs of one sweep, and the searches that stay within them.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "foundation/space/vec.hpp"
#include "programs/flatfin/contour/box_tree.hpp"

namespace fravel::flatfin {

/// Each end is available until a chain uses or drops it.
class EndList {
public:
    /// `axis` is the coordinate that steps from one sweep line to the next. An end without a
    /// neighbour on an adjacent line is dropped at once; a heap of hundreds is a fatal error.
    EndList(std::vector<Vec2> points, std::size_t axis, double sweep_step);

    [[nodiscard]] Vec2 operator[](std::size_t end) const { return points_[end]; }
    [[nodiscard]] std::size_t size() const { return points_.size(); }

    [[nodiscard]] double stepping(Vec2d point) const { return point[axis_]; }
    [[nodiscard]] double along_line(Vec2d point) const { return point[1 - axis_]; }

    /// The point, or the extent, with these two coordinates.
    [[nodiscard]] Vec2d point_at(double stepping, double along_line) const {
        return axis_ == 0 ? Vec2d(stepping, along_line) : Vec2d(along_line, stepping);
    }

    [[nodiscard]] bool on_different_lines(Vec2 a, Vec2 b) const;

    [[nodiscard]] bool is_available(std::size_t end) const { return available_[end]; }
    void take(std::size_t end) { available_[end] = false; }
    void release(std::size_t end) { available_[end] = true; }

    /// The available ends in a window, bounds included, in order. Valid until the next search.
    [[nodiscard]] std::span<const std::size_t> available_between(Vec2d low, Vec2d high);

private:
    /// The ends in a window, available or not.
    std::vector<std::size_t>& between(Vec2d low, Vec2d high);

    [[nodiscard]] bool has_neighbour(Vec2 point, double sweep_step);

    std::vector<Vec2> points_;
    std::size_t axis_;
    std::vector<bool> available_;
    BoxTree tree_;
    std::vector<std::size_t> found_;
};

}  // namespace fravel::flatfin
