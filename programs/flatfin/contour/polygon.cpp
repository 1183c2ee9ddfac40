#include "programs/flatfin/contour/polygon.hpp"

#include <algorithm>

#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"

namespace fravel::flatfin {
namespace {

/// A point moves right by this much for each vertex that its rays would graze.
constexpr double nudge = 0.001;

bool grazes(double x, Vec2 vertex) {
    return std::abs(x - vertex.x) < nudge && !is_separator(vertex);
}

/// Counts the segments above and below a point.
class VerticalRays {
public:
    explicit VerticalRays(Vec2d point) : point_(point) {}

    void cross(Vec2d from, Vec2d to) {
        if ((from.x < point_.x) == (to.x < point_.x)) return;
        if (is_separator(from) || is_separator(to)) return;
        const double y = from.y + (to.y - from.y) * (point_.x - from.x) / (to.x - from.x);
        odd_above_ ^= point_.y < y;
        odd_below_ ^= point_.y > y;
    }

    [[nodiscard]] bool enclosed() const { return odd_above_ && odd_below_; }

private:
    Vec2d point_;
    bool odd_above_ = false;
    bool odd_below_ = false;
};

}  // namespace

bool ptdans(Vec2 point, std::span<const Vec2> contours, Locus locus) {
    if (contours.size() < 3) return false;
    double x = point.x;
    for (const Vec2 vertex : contours) {
        if (grazes(x, vertex)) x += nudge;
    }
    VerticalRays rays({x, point.y});
    for (std::size_t i = 1; i < contours.size(); ++i) rays.cross(contours[i - 1], contours[i]);
    return rays.enclosed() == (locus == Locus::inside);
}

bool IndexedPolygon::contains(Vec2 point) const {
    if (contour_.size() < 3) return false;
    double x = point.x;
    std::size_t next_vertex = 0;
    const auto nudges = [&](std::size_t vertex) {
        if (vertex < next_vertex || !grazes(x, contour_[vertex])) return false;
        next_vertex = vertex + 1;
        return true;
    };
    while (segments_.any_in(vertical_strip(x, nudge), nudges)) x += nudge;
    if (grazes(x, contour_.back())) x += nudge;

    VerticalRays rays({x, point.y});
    segments_.for_each_in(vertical_strip(x, nudge),
                          [&](std::size_t i) { rays.cross(contour_[i], contour_[i + 1]); });
    return rays.enclosed();
}

Orientation sensco(std::span<const Vec2> contour, double sample_offset) {
    constexpr std::size_t most_sampled_in_full = 50;
    constexpr double short_segment = 0.02;
    if (contour.empty()) return Orientation::counter_clockwise;

    const double offset = std::clamp(0.1 * sample_offset, 0.1, 1.0);
    const std::size_t stride = contour.size() <= most_sampled_in_full ? 1 : contour.size() / 10;
    int lead_of_inside = 0;
    for (std::size_t i = 0; i + 1 < contour.size(); i += stride) {
        if (agree(contour[i], contour[i + 1], short_segment)) continue;
        if (const auto moved = decseg(Side::left, {contour[i], contour[i + 1]}, offset)) {
            lead_of_inside += ptdans(moved->at(0.5), contour) ? 1 : -1;
        }
    }
    return lead_of_inside > 0 ? Orientation::counter_clockwise : Orientation::clockwise;
}

}  // namespace fravel::flatfin
