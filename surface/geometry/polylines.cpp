#include "surface/geometry/polylines.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "foundation/space/separator.hpp"
#include "surface/geometry/primitives.hpp"

namespace fravel::surface {
namespace {

/// Keeps the first point, then each time the farthest one that the chord may reach, and the last.
/// `must_keep(i)` names the points that no chord may pass over.
template <class MustKeep>
Polyline3 thinned(std::span<const Vec3> points, double tolerance, MustKeep must_keep) {
    constexpr std::size_t longest_span = 20;
    if (points.size() <= 2) return {points.begin(), points.end()};

    const auto chord_holds = [&](std::size_t from, std::size_t to) {
        return std::ranges::all_of(points.subspan(from + 1, to - from - 1), [&](Vec3 point) {
            return dstseg(point, points[from], points[to]) <= tolerance;
        });
    };
    Polyline3 kept;
    kept.reserve(points.size());
    kept.push_back(points.front());
    std::size_t anchor = 0;
    for (std::size_t end = 2; end < points.size(); ++end) {
        if (end - anchor > longest_span || must_keep(end - 1) || !chord_holds(anchor, end)) {
            anchor = end - 1;
            kept.push_back(points[anchor]);
        }
    }
    kept.push_back(points.back());
    return kept;
}

double city_distance(Vec3d a, Vec3d b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

/// The polylines of a list that no chain has taken yet, with their ends indexed for the search of
/// the nearest one.
///
/// The ends lie in strips along x, each at least a tolerance wide and sorted by y inside. A search
/// looks at the strips that meet its x window and walks each from the point's y up and down, as
/// long as the y term alone does not exceed the least distance found. The city distance is never
/// below its y term, so no end passed over could have been chosen; and the choice, the least
/// distance with ties to the later end, does not depend on the order of visiting. Many ends on one
/// abscissa then cost no more than a few.
class FreePieces {
public:
    /// One end of a piece. Ends are numbered in the list's order: first, last, first, ...
    struct End {
        Vec3 point;
        std::size_t number = 0;

        [[nodiscard]] std::size_t piece() const { return number / 2; }
        [[nodiscard]] bool is_first() const { return number % 2 == 0; }
    };

    FreePieces(std::span<const Vec3> points, double tolerance) : tolerance_(tolerance) {
        const auto parts = [](Vec3 entry) { return is_separator(entry); };
        auto start = std::ranges::find_if_not(points, parts);
        while (start != points.end()) {
            const auto stop = std::find_if(start, points.end(), parts);
            add_end(*start, 2 * pieces_.size());
            add_end(stop[-1], 2 * pieces_.size() + 1);
            pieces_.emplace_back(start, stop);
            start = std::find_if_not(stop, points.end(), parts);
        }
        cut_into_strips();
    }

    // The strips view `ends_`.
    FreePieces(const FreePieces&) = delete;
    FreePieces& operator=(const FreePieces&) = delete;

    [[nodiscard]] std::size_t count() const { return pieces_.size(); }

    /// The points of a piece; none when it was taken before.
    std::span<const Vec3> take(std::size_t piece) { return std::exchange(pieces_[piece], {}); }

    /// The free end that is nearest, and nearer than the tolerance; the later one wins a tie.
    [[nodiscard]] std::optional<End> nearest(Vec3 point) const {
        const double from_x = point.x - tolerance_;
        const double to_x = point.x + tolerance_;
        std::optional<End> best;
        double least = tolerance_;
        const auto consider = [&](const End& end) {
            if (end.point.x < from_x || end.point.x > to_x) return;
            if (pieces_[end.piece()].empty()) return;
            const double gap = city_distance(point, end.point);
            if (gap < least || (gap == least && best && end.number > best->number)) {
                least = gap;
                best = end;
            }
        };
        const Vec3d from = point;
        auto strip = std::ranges::partition_point(
            strips_, [&](const Strip& each) { return each.last_x < from_x; });
        for (; strip != strips_.end() && strip->first_x <= to_x; ++strip) {
            const auto middle = std::ranges::partition_point(
                strip->ends, [&](const End& end) { return end.point.y < from.y; });
            for (auto end = middle; end != strip->ends.end() && end->point.y - from.y <= least;
                 ++end) {
                consider(*end);
            }
            for (auto end = middle; end != strip->ends.begin() && from.y - end[-1].point.y <= least;
                 --end) {
                consider(end[-1]);
            }
        }
        return best;
    }

private:
    /// A run of ends, sorted by y, whose x lie from `first_x` to `last_x`.
    struct Strip {
        std::span<const End> ends;
        float first_x = 0;
        float last_x = 0;
    };

    /// An end with a coordinate that is not finite is never nearer than the tolerance; left out,
    /// it cannot upset the ordering either.
    void add_end(Vec3 point, std::size_t number) {
        if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z)) {
            ends_.push_back({point, number});
        }
    }

    void cut_into_strips() {
        std::ranges::sort(ends_, {}, [](const End& end) { return end.point.x; });
        for (auto first = ends_.begin(); first != ends_.end();) {
            const double width_end = first->point.x + tolerance_;
            const auto stop = std::find_if(first, ends_.end(),
                                           [&](const End& end) { return end.point.x > width_end; });
            const float first_x = first->point.x;
            const float last_x = stop[-1].point.x;
            std::ranges::sort(first, stop, {}, [](const End& end) { return end.point.y; });
            strips_.push_back({{first, stop}, first_x, last_x});
            first = stop;
        }
    }

    double tolerance_;
    std::vector<std::span<const Vec3>> pieces_;
    std::vector<End> ends_;
    std::vector<Strip> strips_;
};

}  // namespace

ContourPoints simpol(std::span<const Vec3> points, double tolerance) {
    constexpr double sharp_turn = 0.9;
    return thinned(points, tolerance, [points](std::size_t i) {
        return is_separator(points[i - 1]) || is_separator(points[i]) ||
               is_separator(points[i + 1]) ||
               cosang(points[i - 1], points[i], points[i + 1]) < sharp_turn;
    });
}

Polyline3 drop_needless_points(std::span<const Vec3> points, double tolerance) {
    return thinned(points, tolerance, [](std::size_t) { return false; });
}

ContourPoints chnpol(std::span<const Vec3> points, double tolerance) {
    FreePieces pieces(points, tolerance);
    ContourPoints chains;
    chains.reserve(points.size() + 1);
    for (std::size_t piece = 0; piece < pieces.count(); ++piece) {
        const std::span<const Vec3> opening = pieces.take(piece);
        if (opening.empty()) continue;
        const std::size_t start = chains.size();
        chains.insert(chains.end(), opening.begin(), opening.end());

        bool joined = false;
        while (const auto end = pieces.nearest(chains.back())) {
            const std::span<const Vec3> next = pieces.take(end->piece());
            if (end->is_first()) {
                chains.insert(chains.end(), next.begin() + 1, next.end());
            } else {
                chains.insert(chains.end(), next.rbegin() + 1, next.rend());
            }
            joined = true;
        }
        if (joined && city_distance(chains[start], chains.back()) < tolerance) {
            chains[start] = chains.back();
        }
        chains.emplace_back(separator, separator, separator);
    }
    return chains;
}

}  // namespace fravel::surface
