#include "programs/flatfin/passes/calpas.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/io/list_directed.hpp"
#include "programs/flatfin/contour/clearance.hpp"
#include "programs/flatfin/contour/decens.hpp"
#include "programs/flatfin/contour/reduction.hpp"
#include "programs/flatfin/contour/unibou.hpp"
#include "programs/flatfin/passes/bridging.hpp"
#include "support/run/trterror.hpp"

namespace fravel::flatfin {
namespace {

constexpr float least_distance = 0.5F;
constexpr float widest_step = 1000;

/// Every offset adds points at the corners: without thinning they would double from pass to pass.
Loops thinned(Loops loops) {
    constexpr double tolerance = 0.03;
    for (Polyline& loop : loops) loop = redpts(loop, tolerance);
    return loops;
}

/// The contours are thinned before they are bridged: afterwards the two sides of a bridge would
/// move apart and cross.
BridgedRegion region_of(Loops contours) {
    for (Polyline& contour : contours) contour = without_repeats(contour);
    return bridge_holes(thinned(std::move(contours)));
}

/// Near enough to the boundary to get between the holes, unless the tool's settings forbid it.
float first_pass_distance(const PassSettings& settings, float hole_distance) {
    constexpr float usual = 1;
    if (settings.first_distance < 0.1F) return usual;
    const float wanted = std::min({settings.step / 2, usual, 0.4F * hole_distance});
    return std::max({wanted, settings.first_distance, least_distance});
}

/// Nothing when the offset fails. A bridged region has no holes, so a clockwise loop is a failure
/// too: it would grow from pass to pass, out of the region and into the part.
std::optional<Loops> shrunk(const Loops& region, float distance) {
    Offset offset = decens(region, distance);
    const auto is_inside_out = [](const Polyline& loop) { return signed_area(loop) < 0; };
    if (offset.failed() || std::ranges::any_of(offset.loops, is_inside_out)) return std::nullopt;
    return std::move(offset.loops);
}

/// Whether a pass takes a short cut through the open region, as it does past an island that was
/// chained the wrong way round. It harms nothing, but leaves what lies beyond it uncut.
bool cuts_across(const Polyline& contour, const Loops& pass, float reach) {
    Clearance clearance(contour);
    for (const Polyline& loop : pass) {
        for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
            const Vec2 middle = segment_of(loop, i).at(0.5);
            if (!clearance.too_close(middle, reach)) return true;
        }
    }
    return false;
}

std::optional<PointList> grown_back(const Loops& shrunken, float radius) {
    constexpr double tolerance = 0.01;
    PointList list;
    bool has_points = false;
    for (auto core = shrunken.rbegin(); core != shrunken.rend(); ++core) {
        const Polyline backwards = reversed(redpts(*core, tolerance));
        const Offset grown = decens({&backwards, 1}, radius);
        if (grown.failed()) return std::nullopt;

        const PointList entries = join_pieces(grown.loops);
        list.insert(list.end(), entries.rbegin(), entries.rend());
        list.push_back(pen_up);
        has_points |= !entries.empty();
    }
    if (!has_points) return std::nullopt;
    return list;
}

/// A pass loop with its outward corners rounded to `radius`, by shrinking it and growing it back;
/// it may come apart at a narrow neck. It stays as it is when the radius is below 1, when it is too
/// narrow for the radius, and when an offset fails.
PointList rounded_corners(const Polyline& loop, float radius) {
    if (radius >= 1) {
        if (auto rounded = grown_back(decens({&loop, 1}, radius).loops, radius)) return *rounded;
    }
    return without_repeats(join_pieces({&loop, 1}));
}

/// A rectangle that the loops cannot meet when both move by `radius`.
Polyline frame_around(const Loops& loops, float radius) {
    constexpr float room = 100;
    Box2 box;
    for (const Polyline& loop : loops) box.include(box_of(loop));
    const auto [x, y] = support::widened(box, 2 * radius + room);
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
/// and no union can tell which is outside. The inner track is then narrowed until they lie
/// `least_gap` apart: where the tracks only touch, more is reported than is left, not less.
float reach_of_inner_pass(float step, float radius) {
    constexpr float least_gap = 0.04F;
    const float gap = step - 2 * radius;
    return std::abs(gap) < least_gap ? radius - (least_gap - gap) : radius;
}

/// The material inside the loops of one pass that a tool of `radius` leaves when it follows them
/// and then those of the next, `step` farther in. Nothing when an offset or their union fails.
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

class PassPlanner {
public:
    PassPlanner(const BridgedRegion& region, const PassSettings& settings, const LoopWriter& write)
        : settings_(settings),
          write_(write),
          hole_distance_(region.hole_distance),
          region_{region.contour} {}

    PassStatus plan() && {
        if (untouched_by_the_tool().empty()) return status_;
        for (int number = 1; number <= settings_.pass_count; ++number) {
            std::optional<Loops> pass = shrunk(region_, distance_of(number));
            if (!pass) return PassStatus::broken_off;
            if (pass->empty()) {
                add_rest(untouched_by_the_tool());
                break;
            }
            if (number == 1 && cuts_across(region_.front(), *pass, reach_of_first_pass())) {
                status_ = PassStatus::incomplete;
            }
            add_pass(*pass, number);
            region_ = thinned(std::move(*pass));
        }
        return status_;
    }

private:
    [[nodiscard]] float distance_of(int pass) const {
        if (pass == 1) return first_pass_distance(settings_, hole_distance_);
        return std::clamp(settings_.step, least_distance, widest_step);
    }

    /// A first pass may stray so far from the boundary before the tool misses anything.
    [[nodiscard]] float reach_of_first_pass() const {
        return distance_of(1) + std::max(settings_.offset_radius, least_distance);
    }

    /// What is left of the region when the tool has gone round its edge.
    Loops untouched_by_the_tool() {
        std::optional<Loops> inside = shrunk(region_, settings_.offset_radius);
        if (!inside) status_ = PassStatus::incomplete;
        return std::move(inside).value_or(Loops{});
    }

    void add_pass(const Loops& loops, int number) {
        // Rounding would cut the first pass off where it runs through a narrow gap.
        const bool stays_sharp = number == 1 && 4 * settings_.corner_radius >= hole_distance_;
        const bool leaves_rest = number > 1 && settings_.offset_radius < settings_.step;
        Loops path;
        for (const Polyline& loop : loops) {
            if (loop.size() < 3) continue;
            const PointList entries =
                rounded_corners(loop, stays_sharp ? 0 : settings_.corner_radius);
            if (leaves_rest) {
                for (Polyline& piece : split_pieces(entries)) path.push_back(std::move(piece));
            }
            write_(LoopKind::pass, entries);
        }
        if (path.empty()) return;
        if (const auto rest =
                rest_between(region_, path, distance_of(number), settings_.offset_radius)) {
            add_rest(*rest);
        } else {
            status_ = PassStatus::incomplete;
        }
    }

    void add_rest(const Loops& rest) {
        if (!rest.empty()) write_(LoopKind::rest, join_pieces(rest));
    }

    const PassSettings& settings_;
    const LoopWriter& write_;
    float hole_distance_;
    Loops region_;  ///< What the passes have yet to cover.
    PassStatus status_ = PassStatus::complete;
};

}  // namespace

PassStatus calpas(std::span<const Vec2> group, const PassSettings& settings,
                  const LoopWriter& write) {
    Loops contours = split_pieces(group);
    if (settings.pass_count <= 0 || contours.empty()) return PassStatus::complete;
    return PassPlanner(region_of(std::move(contours)), settings, write).plan();
}

void report_pass_status(PassStatus status, int level) {
    if (status == PassStatus::incomplete) {
        platform::console_list("Warning: level ", level,
                               ": an offset failed, passes or rest material are missing");
    } else if (status == PassStatus::broken_off) {
        support::ecrerr(" error in //");
        support::stop();
    }
}

}  // namespace fravel::flatfin
