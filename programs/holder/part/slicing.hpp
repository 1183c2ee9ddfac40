// Sections of a face by upright planes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/space/box.hpp"
#include "foundation/space/segment.hpp"
#include "programs/holder/part/faces.hpp"

namespace fravel::holder {

/// The plane on which the coordinate along `axis` (0 for x, 1 for y) is `at`.
struct Plane {
    std::size_t axis = 0;
    double at = 0;
};

/// The planes at the multiples `first` to `last` of `step`.
struct Planes {
    std::size_t axis = 0;
    double step = 0;
    std::int64_t first = 0;
    std::int64_t last = -1;

    /// The planes along that axis which may cut something in the box.
    [[nodiscard]] static Planes through(const Box2& box, std::size_t axis, double step);

    /// Those of the planes that lie within the range.
    [[nodiscard]] Planes within(Interval range) const;

    [[nodiscard]] Plane operator[](std::int64_t multiple) const {
        return {axis, static_cast<double>(multiple) * step};
    }
};

using SegmentSink = std::function<void(Segment3)>;

/// Where the segment from `a` to `b` crosses the plane. An end on the plane counts as beyond it.
[[nodiscard]] std::optional<Vec3> intplan(Vec3 a, Vec3 b, Plane plane);

/// Cuts every cell of a grid face by the planes.
void coupgril(const GridFace& face, const Planes& planes, const SegmentSink& sink);

/// Cuts the inside of every outline of a polyline face by the planes.
void coupoly(const PolylineFace& face, const Planes& planes, const SegmentSink& sink);

}  // namespace fravel::holder
