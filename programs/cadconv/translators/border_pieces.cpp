#include "programs/cadconv/translators/border_pieces.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/space/box.hpp"

namespace fravel::cadconv {
namespace {

constexpr double tolerance = 0.0001;

/// The two ends of a curve on the border.
using Piece = std::array<Vec2, 2>;

bool same(double a, double b) {
    return std::abs(a - b) < tolerance;
}

bool is_at_an_end(Interval part, Interval whole) {
    return same(part.min, part.max) && (same(part.min, whole.min) || same(part.min, whole.max));
}

bool is_on_border(const Polyline& curve, const Box2& border) {
    const Box2 box = box_of(curve);
    return is_at_an_end(box.x, border.x) || is_at_an_end(box.y, border.y);
}

/// 0 for u, 1 for v.
std::size_t axis_along(const Piece& piece) {
    return same(piece[0].x, piece[1].x) ? 1 : 0;
}

/// Which end of the longer piece meets which end of `piece`.
struct Meeting {
    std::size_t end_of_longer;
    std::size_t end_of_piece;
};

/// Where `piece` meets `longer`, when the two lie on one line and have an end in common.
std::optional<Meeting> meeting(const Piece& piece, const Piece& longer) {
    const std::size_t along = axis_along(piece);
    const std::size_t across = 1 - along;
    if (axis_along(longer) != along || !same(piece[0][across], longer[0][across])) {
        return std::nullopt;
    }
    for (const std::size_t end : {0, 1}) {
        for (const std::size_t other : {0, 1}) {
            if (same(piece[end][along], longer[other][along])) return Meeting{other, end};
        }
    }
    return std::nullopt;
}

/// The pieces by the line that they lie on and by each of their ends, on a grid twice as wide as
/// the tolerance: two values that are the same lie in one cell or in two neighbouring cells.
class PieceIndex {
public:
    void add(const Piece& piece, std::size_t index) {
        for (const Key key : keys_of(piece)) cells_[key].insert(index);
    }

    void remove(const Piece& piece, std::size_t index) {
        for (const Key key : keys_of(piece)) cells_[key].erase(index);
    }

    /// The first of the `pieces` in table order that `piece` meets.
    [[nodiscard]] std::optional<std::size_t> first_met(const Piece& piece,
                                                       const std::vector<Piece>& pieces) const {
        // The cells are walked side by side, so that their pieces come in table order.
        std::vector<Walk> walks = walks_near(piece);
        while (true) {
            std::optional<std::size_t> next;
            for (const Walk& walk : walks) {
                if (!walk.is_over() && (!next || *walk.at < *next)) next = *walk.at;
            }
            if (!next || meeting(piece, pieces[*next])) return next;
            for (Walk& walk : walks) walk.pass(*next);
        }
    }

private:
    using Cell = std::set<std::size_t>;

    struct Key {
        std::size_t along;
        std::int64_t line;
        std::int64_t place;

        friend bool operator==(Key, Key) = default;
    };

    struct KeyHash {
        std::size_t operator()(Key key) const {
            constexpr std::uint64_t mix = 0x9E3779B97F4A7C15U;
            const auto line = static_cast<std::uint64_t>(key.line);
            const auto place = static_cast<std::uint64_t>(key.place);
            return static_cast<std::size_t>(((line * mix) ^ place) * mix + key.along);
        }
    };

    /// The pieces of one cell, in table order, from the first not yet passed.
    struct Walk {
        Cell::const_iterator at;
        Cell::const_iterator end;

        [[nodiscard]] bool is_over() const { return at == end; }
        void pass(std::size_t index) {
            if (!is_over() && *at == index) ++at;
        }
    };

    static std::int64_t cell(double value) {
        return static_cast<std::int64_t>(std::floor(value / (2 * tolerance)));
    }

    /// The key of each end: the line of the piece and the place of that end on it.
    static std::array<Key, 2> keys_of(const Piece& piece) {
        const std::size_t along = axis_along(piece);
        const std::int64_t line = cell(piece[0][1 - along]);
        return {Key{along, line, cell(piece[0][along])}, Key{along, line, cell(piece[1][along])}};
    }

    /// The cells around each end of the piece, on its line and on the lines beside it.
    [[nodiscard]] std::vector<Walk> walks_near(const Piece& piece) const {
        std::vector<Walk> walks;
        for (const Key key : keys_of(piece)) {
            for (const std::int64_t line_step : {-1, 0, 1}) {
                for (const std::int64_t place_step : {-1, 0, 1}) {
                    const auto found =
                        cells_.find({key.along, key.line + line_step, key.place + place_step});
                    if (found != cells_.end()) {
                        walks.push_back({found->second.begin(), found->second.end()});
                    }
                }
            }
        }
        return walks;
    }

    std::unordered_map<Key, Cell, KeyHash> cells_;
};

}  // namespace

std::vector<Polyline> join_border_pieces(const std::vector<Polyline>& curves) {
    Box2 border;
    for (const Polyline& curve : curves) border.include(box_of(curve));

    std::vector<Polyline> result;
    std::vector<Piece> pieces;
    for (const Polyline& curve : curves) {
        if (is_on_border(curve, border)) {
            pieces.push_back({curve.front(), curve.back()});
        } else {
            result.push_back(curve);
        }
    }

    // A piece is taken in by the first later piece that it continues, which grows by it.
    PieceIndex index;
    for (std::size_t i = 0; i < pieces.size(); ++i) index.add(pieces[i], i);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece piece = pieces[i];
        index.remove(piece, i);
        const std::optional<std::size_t> taken_in = index.first_met(piece, pieces);
        if (!taken_in) {
            result.push_back({piece[0], piece[1]});
            continue;
        }
        Piece& longer = pieces[*taken_in];
        const Meeting ends = *meeting(piece, longer);
        index.remove(longer, *taken_in);
        longer[ends.end_of_longer] = piece[1 - ends.end_of_piece];
        index.add(longer, *taken_in);
    }
    return result;
}

}  // namespace fravel::cadconv
