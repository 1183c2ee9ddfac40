#pragma once

#include <algorithm>
#include <limits>

#include "foundation/space/vec.hpp"

namespace fravel {

/// The values from `min` to `max`, both included. It starts empty.
struct Interval {
    float min = std::numeric_limits<float>::max();
    float max = std::numeric_limits<float>::lowest();

    [[nodiscard]] constexpr bool empty() const { return min > max; }
    [[nodiscard]] constexpr double size() const { return double{max} - min; }
    [[nodiscard]] constexpr double middle() const { return (double{min} + max) / 2; }

    [[nodiscard]] constexpr bool contains(double value, double margin = 0) const {
        return value >= min - margin && value <= max + margin;
    }

    [[nodiscard]] constexpr bool overlaps(Interval other, double margin = 0) const {
        return other.max >= min - margin && other.min <= max + margin;
    }

    constexpr void include(float value) { include(Interval{value, value}); }
    constexpr void include(Interval other) {
        min = std::min(min, other.min);
        max = std::max(max, other.max);
    }

    friend constexpr bool operator==(Interval, Interval) = default;
};

/// An axis-aligned rectangle. It starts empty.
struct Box2 {
    Interval x;
    Interval y;

    [[nodiscard]] constexpr bool empty() const { return x.empty() || y.empty(); }

    [[nodiscard]] constexpr bool contains(Vec2d point, double margin = 0) const {
        return x.contains(point.x, margin) && y.contains(point.y, margin);
    }

    [[nodiscard]] constexpr bool overlaps(const Box2& other, double margin = 0) const {
        return x.overlaps(other.x, margin) && y.overlaps(other.y, margin);
    }

    constexpr void include(Vec2 point) { include(Box2{{point.x, point.x}, {point.y, point.y}}); }
    constexpr void include(const Box2& other) {
        x.include(other.x);
        y.include(other.y);
    }

    friend constexpr bool operator==(const Box2&, const Box2&) = default;
};

/// An axis-aligned box: six reals in the order xmin, xmax, ymin, ymax, zmin, zmax, as files hold
/// them. It starts empty.
struct Box {
    Interval x;
    Interval y;
    Interval z;

    [[nodiscard]] constexpr bool empty() const { return xy().empty() || z.empty(); }
    [[nodiscard]] constexpr Vec3 min() const { return {x.min, y.min, z.min}; }
    [[nodiscard]] constexpr Vec3 max() const { return {x.max, y.max, z.max}; }

    /// The box seen from above.
    [[nodiscard]] constexpr Box2 xy() const { return {x, y}; }

    constexpr void include(Vec3 point) {
        include(Box{{point.x, point.x}, {point.y, point.y}, {point.z, point.z}});
    }
    constexpr void include(const Box& other) {
        x.include(other.x);
        y.include(other.y);
        z.include(other.z);
    }

    friend constexpr bool operator==(const Box&, const Box&) = default;
};

/// The smallest `Box2` or `Box` around plane or space points, which hold no separator.
template <class Points>
[[nodiscard]] constexpr auto box_of(const Points& points) {
    constexpr bool in_space = requires {
        points.begin()->z;
    };
    std::conditional_t<in_space, Box, Box2> box;
    for (const auto& point : points) box.include(point);
    return box;
}

}  // namespace fravel
