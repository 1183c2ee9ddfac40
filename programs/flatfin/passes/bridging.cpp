#include "programs/flatfin/passes/bridging.hpp"

#include <algorithm>
#include <functional>
#include <queue>
#include <tuple>
#include <utility>

#include "foundation/space/box.hpp"

namespace fravel::flatfin {
namespace {

float gap_between(const Box2& a, const Box2& b) {
    const auto gap = [](Interval u, Interval v) {
        return std::max({0.0F, u.min - v.max, v.min - u.max});
    };
    return static_cast<float>(length({gap(a.x, b.x), gap(a.y, b.y)}));
}

/// Hands out the holes, each time the one nearest to what has been joined: a bridge to any other
/// could cross a hole that is still waiting.
class HoleQueue {
public:
    explicit HoleQueue(std::span<const Polyline> holes) : holes_(holes), taken_(holes.size()) {
        for (const Polyline& hole : holes) boxes_.push_back(box_of(hole));
    }

    void note_joined(Polyline part) {
        const Box2 box = box_of(part);
        for (std::size_t hole = 0; hole < holes_.size(); ++hole) {
            if (!taken_[hole]) gaps_.push({gap_between(box, boxes_[hole]), hole, joined_.size()});
        }
        joined_.push_back(std::move(part));
    }

    /// The hole and its true distance. Requires a hole that is still waiting.
    std::pair<std::span<const Vec2>, float> take_nearest() {
        while (true) {
            Gap gap = gaps_.top();
            gaps_.pop();
            if (taken_[gap.hole]) continue;
            if (gap.measured) {
                taken_[gap.hole] = true;
                return {holes_[gap.hole], gap.size};
            }
            gap.size = least_gap(joined_[gap.part], holes_[gap.hole]);
            gap.measured = true;
            gaps_.push(gap);
        }
    }

private:
    /// At first only that between the boxes; it is measured if it ever becomes the smallest.
    struct Gap {
        float size = 0;
        std::size_t hole = 0;
        std::size_t part = 0;
        bool measured = false;

        friend bool operator>(const Gap& a, const Gap& b) {
            return std::tie(a.size, a.hole, a.part) > std::tie(b.size, b.hole, b.part);
        }
    };

    std::span<const Polyline> holes_;
    std::vector<Box2> boxes_;
    std::vector<bool> taken_;
    std::vector<Polyline> joined_;
    std::priority_queue<Gap, std::vector<Gap>, std::greater<>> gaps_;
};

}  // namespace

BridgedRegion bridge_holes(std::span<const Polyline> contours) {
    constexpr std::size_t many_points = 1000;
    constexpr std::size_t many_holes = 10;
    constexpr float crowded_distance = 100;

    BridgedRegion region{contours.front()};
    HoleQueue queue(contours.subspan(1));
    queue.note_joined(region.contour);
    for (std::size_t count = 1; count < contours.size(); ++count) {
        const auto [hole, true_gap] = queue.take_nearest();
        const bool crowded = region.contour.size() >= many_points || hole.size() > many_points ||
                             count >= many_holes;
        float gap = crowded_distance;
        // No perpendicular is shorter than the true distance.
        if (!crowded || true_gap < region.hole_distance) {
            const float perpendicular = distens({&region.contour, 1}, hole);
            region.hole_distance = std::min(region.hole_distance, perpendicular);
            if (!crowded) gap = perpendicular;
        }
        const Bridged bridged = fustrou(region.contour, hole, gap + 10);
        region.contour = without_repeats(bridged.contour);
        queue.note_joined({hole.begin(), hole.end()});
        if (bridged.bridge) queue.note_joined({bridged.bridge->from, bridged.bridge->to});
    }
    return region;
}

}  // namespace fravel::flatfin
