#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "foundation/space/vec.hpp"

namespace fravel::edgechain {

/// The ends of a list of pieces are numbered in order, each start before its finish.
using End = std::size_t;

// clang-format off
constexpr End start_of(std::size_t piece) { return 2 * piece; }
constexpr std::size_t piece_of(End end) { return end / 2; }
constexpr bool is_start(End end) { return end % 2 == 0; }
constexpr End opposite(End end) { return is_start(end) ? end + 1 : end - 1; }
// clang-format on

/// The point at an end.
template <class Pieces>
[[nodiscard]] auto& point_at(Pieces& pieces, End end) {
    return is_start(end) ? pieces[piece_of(end)].front() : pieces[piece_of(end)].back();
}

/// Finds which ends touch, without looking at the others. Two ends touch when their
/// `block_distance` is below 0.01, and a junction is a group of ends linked by touching.
///
/// It reads the pieces where they lie. An end may be moved onto one that it touches: that keeps it
/// in its junction, and out of reach of every other.
class Junctions {
public:
    explicit Junctions(std::span<const Polyline> pieces);

    /// The nearest other end that touches this one, the later on a tie.
    [[nodiscard]] std::optional<End> touching(End end) const;

    /// The other end of a junction of two; nothing at an open end or a fork.
    [[nodiscard]] std::optional<End> sole_partner(End end) const;

    /// Leaves the ends of a piece out of all further answers.
    void withdraw(std::size_t piece);

private:
    std::span<const Polyline> pieces_;
    std::vector<std::size_t> junction_of_;
    std::vector<std::vector<End>> members_;  ///< Of each junction, the latest first.
};

}  // namespace fravel::edgechain
