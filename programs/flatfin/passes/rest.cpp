#include "programs/flatfin/passes/rest.hpp"

#include <utility>

#include "programs/flatfin/contour/box_tree.hpp"
#include "programs/flatfin/contour/decens.hpp"
#include "programs/flatfin/contour/unibou.hpp"

namespace fravel::flatfin {
namespace {

/// A rectangle that the loops cannot meet when both move by `radius`.
Polyline frame_around(const Loops& loops, float radius) {
    constexpr float room = 100;
    Box2 box;
    for (const Polyline& loop : loops) box.include(box_of(loop));
    const auto [x, y] = widened(box, 2 * radius + room);
    return {{x.min, y.min}, {x.max, y.min}, {x.max, y.max}, {x.min, y.max}, {x.min, y.min}};
}

/// The loops moved outwards and united, as holes. Only holes in some material can be united, so
/// they are given a frame meanwhile.
Offset grown_as_holes(const Loops& loops, float radius) {
    Loops plate{frame_around(loops, radius)};
    for (auto loop = loops.rbegin(); loop != loops.rend(); ++loop) plate.push_back(reversed(*loop));
    Offset grown = decens(plate, radius);
    if (!grown.loops.empty()) grown.loops.erase(grown.loops.begin());
    return grown;
}

/// When the step is about the width of the tool, the edges of its two tracks run along each other,
/// and no union can tell which is outside. The tracks are then made to overlap a little.
float reach_of_inner_pass(float step, float radius) {
    constexpr float least_gap = 0.08F;
    const float gap = step - 2 * radius;
    return std::abs(gap) < least_gap ? radius + gap + least_gap : radius;
}

}  // namespace

std::optional<Loops> rest_between(const Loops& outer_pass, const Loops& inner_pass, float step,
                                  float radius) {
    const Offset cut = grown_as_holes(inner_pass, reach_of_inner_pass(step, radius));
    if (cut.failed()) return std::nullopt;
    if (cut.loops.empty()) return Loops{};
    Offset left = decens(outer_pass, radius);
    if (left.failed()) return std::nullopt;
    if (left.loops.empty()) return Loops{};

    Loops loops = std::move(left.loops);
    for (const Polyline& hole : cut.loops) loops.push_back(without_repeats(hole));
    const UnionMode mode = loops.size() > 2 ? UnionMode::by_depth : UnionMode::hole_swallows;
    return unibou(std::move(loops), mode);
}

}  // namespace fravel::flatfin
