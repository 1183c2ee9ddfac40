// The points of a piece at evenly spaced parameters.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/space/vec.hpp"
#include "surface/evaluation/calpo.hpp"
#include "surface/shapes/range.hpp"

namespace fravel::facetmk {

/// One value for each direction of a surface.
template <class Value>
struct PerDirection {
    Value u{};
    Value v{};

    friend bool operator==(const PerDirection&, const PerDirection&) = default;
};

/// Points on a line along u and on a line along v.
using Counts = PerDirection<int>;

/// The values of `count` grid lines, at least two, from one end of the range exactly to the other.
[[nodiscard]] std::vector<float> grduv(surface::Range range, int count);

class Grid {
public:
    /// Samples the surface, with its offset.
    Grid(surface::CurrentSurface& surface, const surface::ParameterBox& box, Counts counts);

    [[nodiscard]] int nu() const { return static_cast<int>(lines_.u.size()); }
    [[nodiscard]] int nv() const { return static_cast<int>(lines_.v.size()); }
    [[nodiscard]] Counts counts() const { return {nu(), nv()}; }

    /// The u of each column and the v of each row.
    [[nodiscard]] const PerDirection<std::vector<float>>& lines() const { return lines_; }

    [[nodiscard]] Vec2 parameters(int i, int j) const { return {lines_.u[i], lines_.v[j]}; }

    /// The parameters in the middle of the cell whose first corner is (i, j).
    [[nodiscard]] Vec2d cell_centre(int i, int j) const {
        return lerp(parameters(i, j), parameters(i + 1, j + 1), 0.5);
    }

    [[nodiscard]] Vec3d point(int i, int j) const { return points_[j * lines_.u.size() + i]; }

    /// The points row by row.
    [[nodiscard]] const std::vector<Vec3d>& points() const { return points_; }

    /// The line of one v, and the line of one u.
    [[nodiscard]] Polyline3 row(int j) const;
    [[nodiscard]] Polyline3 column(int i) const;

    /// Moves every point to the origin.
    void collapse() { points_.assign(points_.size(), Vec3d()); }

private:
    PerDirection<std::vector<float>> lines_;
    std::vector<Vec3d> points_;
};

}  // namespace fravel::facetmk
