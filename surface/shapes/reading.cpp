/*
 * Turns lines of text into points and poles, and hands implausible coordinates to the reader's
 * `fail`. Each check directly follows its read, so that the error names the line just taken.
 */
#include "surface/shapes/reading.hpp"

#include "foundation/space/separator.hpp"

namespace fravel::surface {
namespace {

void require_plausible(const platform::TextReader& file, Vec3d point) {
    if (!is_plausible(point)) file.fail("coordinates under a million");
}

}  // namespace

Vec3 plausible(const platform::TextReader& file, Vec3 point) {
    require_plausible(file, point);
    return point;
}

WeightedPole read_weighted_pole(platform::TextReader& file) {
    WeightedPole pole;
    file.read("a pole x y z w", pole.point.x, pole.point.y, pole.point.z, pole.weight);
    require_plausible(file, pole.point);
    return pole;
}

std::vector<Vec3d> read_poles(platform::TextReader& file, EntityType type, int count) {
    // Sized before the first line is read, so `count` must not be negative; 0 reads nothing.
    std::vector<Vec3d> poles(count);
    for (Vec3d& pole : poles) {
        file.read("a pole x y z", pole.x, pole.y, pole.z);
        if (is_bezier(type)) require_plausible(file, pole);
    }
    return poles;
}

}  // namespace fravel::surface
