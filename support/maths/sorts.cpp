/*
 * Sorts points by distances computed once beforehand, which serve as the keys while the points
 * move as companions.
 */
#include "support/maths/sorts.hpp"

#include <vector>

namespace fravel::support {

void tridst(Vec2d origin, std::span<Vec2> points) {
    std::vector<float> distances;
    distances.reserve(points.size());
    for (const Vec2 point : points) {
        distances.push_back(static_cast<float>(distance(origin, point)));
    }
    trinsx(distances, points);
}

}  // namespace fravel::support
