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

/// The polylines of a list that no chain has taken yet.
class FreePieces {
public:
    /// One end of a piece. Ends are numbered in the list's order: first, last, first, ...
    struct End {
        Vec3 point;
        std::size_t number = 0;

        [[nodiscard]] std::size_t piece() const { return number / 2; }
        [[nodiscard]] bool is_first() const { return number % 2 == 0; }
    };

    explicit FreePieces(std::span<const Vec3> points) {
        const auto parts = [](Vec3 entry) { return is_separator(entry); };
        auto start = std::ranges::find_if_not(points, parts);
        while (start != points.end()) {
            const auto stop = std::find_if(start, points.end(), parts);
            pieces_.emplace_back(start, stop);
            ends_by_x_.push_back({*start, ends_by_x_.size()});
            ends_by_x_.push_back({stop[-1], ends_by_x_.size()});
            start = std::find_if_not(stop, points.end(), parts);
        }
        std::ranges::sort(ends_by_x_, {}, x_of);
    }

    [[nodiscard]] std::size_t count() const { return pieces_.size(); }

    /// The points of a piece; none when it was taken before.
    std::span<const Vec3> take(std::size_t piece) { return std::exchange(pieces_[piece], {}); }

    /// The free end that is nearest, and nearer than the tolerance; the later one wins a tie.
    [[nodiscard]] std::optional<End> nearest(Vec3 point, double tolerance) const {
        std::optional<End> best;
        double least = tolerance;
        auto end = std::ranges::lower_bound(ends_by_x_, point.x - tolerance, {}, x_of);
        for (; end != ends_by_x_.end() && end->point.x <= point.x + tolerance; ++end) {
            if (pieces_[end->piece()].empty()) continue;
            const double gap = city_distance(point, end->point);
            if (gap < least || (gap == least && best && end->number > best->number)) {
                least = gap;
                best = *end;
            }
        }
        return best;
    }

private:
    static constexpr auto x_of = [](const End& end) { return end.point.x; };

    std::vector<std::span<const Vec3>> pieces_;
    std::vector<End> ends_by_x_;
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
    FreePieces pieces(points);
    ContourPoints chains;
    chains.reserve(points.size() + 1);
    for (std::size_t piece = 0; piece < pieces.count(); ++piece) {
        const std::span<const Vec3> opening = pieces.take(piece);
        if (opening.empty()) continue;
        const std::size_t start = chains.size();
        chains.insert(chains.end(), opening.begin(), opening.end());

        bool joined = false;
        while (const auto end = pieces.nearest(chains.back(), tolerance)) {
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
