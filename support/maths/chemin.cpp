/*
 * Finds a chain of short hops by running a shortest-path search under a hop limit that is raised
 * after each failure. The first success is returned, so a tight limit takes precedence over a
 * shorter chain that needs longer hops. Heights play no part in the distances.
 */
#include "support/maths/chemin.hpp"

#include <algorithm>
#include <limits>

#include "support/run/errfuns.hpp"

namespace fravel::support {
namespace {

constexpr double unreached = std::numeric_limits<double>::infinity();

struct Node {
    double from_start = unreached;
    std::size_t predecessor = 0;
    bool settled = false;
};

HopPath path_to_last(std::span<const Node> nodes) {
    // Walks the predecessors from the last point back to point 0, hence the reversal.
    HopPath path{{nodes.size() - 1}, nodes.back().from_start};
    while (path.points.back() != 0) path.points.push_back(nodes[path.points.back()].predecessor);
    std::ranges::reverse(path.points);
    return path;
}

/// Dijkstra's search. Of two equal ways the first found stays.
std::optional<HopPath> shortest_path(std::span<const Vec3> points, double longest_hop) {
    std::vector<Node> nodes(points.size());
    nodes.front() = {.from_start = 0, .settled = true};
    for (std::size_t current = 0; !nodes.back().settled;) {
        // One pass both improves the ways through `current` and picks the next point to settle.
        std::optional<std::size_t> nearest;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            Node& node = nodes[i];
            if (node.settled) continue;
            const double hop = distance(points[current].xy(), points[i].xy());
            const double way = nodes[current].from_start + hop;
            if (hop <= longest_hop && way < node.from_start) node = {way, current};
            // The strict comparison with infinity keeps unreached points from being picked, so
            // `nearest` stays empty when no allowed hop leads further.
            if (node.from_start < (nearest ? nodes[*nearest].from_start : unreached)) nearest = i;
        }
        if (!nearest) return std::nullopt;
        current = *nearest;
        nodes[current].settled = true;
    }
    return path_to_last(nodes);
}

}  // namespace

std::optional<HopPath> chemin(double first_limit, double last_limit, std::span<const Vec3> points) {
    constexpr std::size_t most_points = 300;
    constexpr int most_steps = 4;
    constexpr double least_step = 0.2;
    constexpr double rounding = 1e-6;
    if (points.size() > most_points) stop(" n > 300");
    // The search needs a first and a last point, and an inverted range has no limits to try.
    if (points.size() < 2 || last_limit < first_limit) return std::nullopt;

    const double step = std::max((last_limit - first_limit) / most_steps, least_step);
    for (int steps = 0; steps <= most_steps; ++steps) {
        const double limit = first_limit + steps * step;
        // From 1 to 3 the limits are 1, 1.5, 2, 2.5 and 3; from 1 to 1.4 they are 1, 1.2 and 1.4.
        // The margin keeps a final limit that rounding has pushed slightly above `last_limit`.
        if (limit > last_limit + rounding) break;
        if (auto path = shortest_path(points, limit)) return path;
    }
    return std::nullopt;
}

}  // namespace fravel::support
