/*
 * Turns the stretches of a polyline that follow a circle into arcs, and a list coded that way back
 * into points. Going in, `recarc` takes the candidates of `circle_runs`, lets `share_out` cut them
 * into disjoint runs in vertex order, and walks the polyline once: `code_run` writes the runs, and
 * plain points fill the stretches between. Going back, `genarc` samples the arcs with a tolerance
 * of its own and drops near-duplicates, such as those where an arc meets a plain point.
 */
#include "programs/flatfin/contour/recarc.hpp"

#include <algorithm>
#include <numeric>
#include <queue>
#include <utility>

#include "programs/flatfin/contour/circle_runs.hpp"
#include "programs/flatfin/contour/point_list.hpp"
#include "programs/flatfin/contour/primitives.hpp"
#include "support/run/trterror.hpp"

namespace fravel::flatfin {
namespace {

constexpr double same_point = 0.01;

/// Runs that do not overlap, in order. Each vertex not yet taken goes to the longest run that holds
/// it, the later among equals, together with the rest of that run.
std::vector<CircleRun> share_out(const std::vector<CircleRun>& runs, std::size_t vertex_count) {
    constexpr std::size_t least_steps = 3;
    std::vector<std::size_t> by_start(runs.size());
    std::iota(by_start.begin(), by_start.end(), 0);
    std::ranges::sort(by_start, {}, [&](std::size_t run) { return runs[run].first; });

    std::vector<CircleRun> shares;
    std::priority_queue<std::pair<std::size_t, std::size_t>> begun;
    auto next = by_start.begin();
    for (std::size_t vertex = 0; vertex < vertex_count; ++vertex) {
        for (; next != by_start.end() && runs[*next].first <= vertex; ++next) {
            if (runs[*next].last >= vertex) begun.emplace(runs[*next].steps(), *next);
        }
        while (!begun.empty() && runs[begun.top().second].last < vertex) begun.pop();
        if (begun.empty()) continue;

        const CircleRun& longest = runs[begun.top().second];
        const CircleRun share{longest.circle, vertex, longest.last};
        if (share.steps() >= least_steps) shares.push_back(share);
        // The walk moves on even when the share was too short to keep. Runs 0 to 10 and 6 to 12
        // give the share 0 to 10; what is left, 11 to 12, is a single step, so those two vertices
        // stay plain points.
        vertex = share.last;
    }
    return shares;
}

/// Codes a run as arcs of well under half a turn, so that the shorter way round is the right one.
void code_run(std::span<const Vec2> polyline, const CircleRun& run, ArcCoded& coded) {
    const double longest_chord = 1.85 * run.circle.radius;
    Vec2 start = polyline[run.first];
    coded.emplace_back(start);
    for (std::size_t i = run.first + 1; i <= run.last; ++i) {
        // An arc ends at the first vertex whose chord passes the limit, so the step that passes it
        // still belongs to the arc. With a radius of 10 the limit is a chord of 18.5, about 135
        // degrees.
        if (i == run.last || dist2(start, polyline[i]) > longest_chord) {
            coded.emplace_back(Arc{run.circle.centre, run.circle.radius, start, polyline[i]});
            start = polyline[i];
        }
    }
    if (run.last + 1 < polyline.size()) coded.emplace_back(polyline[run.last]);
}

}  // namespace

ArcCoded recarc(std::span<const Vec2> polyline, double tolerance, double largest_radius) {
    support::set_program_id("@(#)ch_obj1\t1.3 10/29/99");
    ArcCoded coded;
    if (polyline.empty()) return coded;
    coded.reserve(polyline.size() + 1);

    std::size_t next = 0;
    const auto code_points_before = [&](std::size_t end) {
        for (; next < end; ++next) coded.emplace_back(polyline[next]);
    };
    for (const CircleRun& run :
         share_out(circle_runs(polyline, tolerance, largest_radius), polyline.size())) {
        code_points_before(run.first);
        code_run(polyline, run, coded);
        next = run.last + 1;
    }
    code_points_before(polyline.size());
    if (agree(polyline.front(), polyline.back(), same_point)) coded.emplace_back(polyline.front());
    return coded;
}

Polyline genarc(const ArcCoded& coded, double tolerance) {
    Polyline points;
    points.reserve(coded.size());
    const auto add = [&](Vec2 point) {
        if (points.empty() || !agree(point, points.back(), same_point)) points.push_back(point);
    };
    for (const auto& entry : coded) {
        if (const Arc* arc = std::get_if<Arc>(&entry)) {
            if (dist2(arc->start, arc->end) < same_point) continue;
            for (const Vec2 point : ptsarc(*arc, tolerance)) add(point);
        } else if (&entry == &coded.back()) {
            // Pushed without the duplicate test: the closing point may lie within 0.01 of the one
            // before, and dropping it would leave a closed polyline without an exact repeat of its
            // first point.
            points.push_back(std::get<Vec2>(entry));
        } else {
            add(std::get<Vec2>(entry));
        }
    }
    return points;
}

}  // namespace fravel::flatfin
