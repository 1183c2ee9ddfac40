// Holders and faces for the tests, and the exact distance to a holder.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "foundation/space/segment.hpp"
#include "tests/kit/surface_base.hpp"

namespace fravel::holder {

struct HolderShape {
    std::string_view name;
    Polyline profile;
};

/// None has a corner sharper than a right angle.
inline std::vector<HolderShape> holder_shapes() {
    return {
        {"cylinder", {{0, 0}, {5, 0}, {5, 30}}},
        {"ends on a slope", {{0, 0}, {2.5, 0}, {2.5, 2}, {6, 9}}},
        {"ends on a flat", {{0, 0}, {2, 0}, {2, 4}, {5.5, 4}}},
        {"short sides", {{0, 0}, {3, 0}, {3, 0.1}, {3.1, 0.1}, {3.1, 3}, {3.2, 3.1}, {5, 3.1}}},
        {"nose below the axis", {{0, 0}, {2, 0}, {2, -3}, {4, -3}, {4, 5}, {5, 6}}},
    };
}

/// From a point, as (radius, height), to the solid above a profile.
inline double distance_to_holder(const Polyline& profile, Vec2d point) {
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < profile.size(); ++i) {
        const Segment2 side{profile[i - 1], profile[i]};
        const double fraction = (point.x - side.from.x) / side.direction().x;
        if (fraction >= 0 && fraction <= 1 && point.y >= side.at(fraction).y) return 0;

        nearest = std::min(nearest, side.distance_to(point));
        for (const Vec2 end : {side.from, side.to}) {
            if (point.y > end.y) nearest = std::min(nearest, std::abs(point.x - end.x));
        }
    }
    return nearest;
}

/// A surface that is one polyline face, without display polylines.
inline kit::BaseEntity outlined(const std::vector<Polyline3>& outlines) {
    kit::Patch face{.is_grid = false};
    for (const Polyline3& outline : outlines) {
        std::vector<kit::SurfaceNode>& nodes = face.rows.emplace_back();
        for (const Vec3 point : outline) nodes.push_back({point});
    }
    return {.display_faces = {face}};
}

}  // namespace fravel::holder
