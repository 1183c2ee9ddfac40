/*
 * Walks from piece to piece, asking `Junctions` for an end that touches the one just reached, and
 * gathers each walk into one polyline. A piece is withdrawn on entry, so it is used once and a
 * closed loop ends where it began.
 */
#include "programs/edgechain/chains/tricrb.hpp"

#include <optional>

#include "programs/edgechain/chains/junctions.hpp"

namespace fravel::edgechain {
namespace {

/// Runs through a piece from one of its ends, whose point the chain has already.
void extend(Polyline& chain, const Polyline& piece, End entry) {
    if (is_start(entry)) {
        chain.insert(chain.end(), piece.begin() + 1, piece.end());
    } else {
        chain.insert(chain.end(), piece.rbegin() + 1, piece.rend());
    }
}

}  // namespace

std::vector<Polyline> tricrb(std::span<const Polyline> pieces) {
    Junctions free_ends(pieces);
    std::vector<bool> used(pieces.size());
    std::vector<Polyline> chains;
    for (std::size_t first = 0; first < pieces.size(); ++first) {
        if (used[first]) continue;
        // `extend` leaves out the entry point, so the first is put in here; at later joins the
        // point before stands for both.
        Polyline& chain = chains.emplace_back(1, pieces[first].front());
        for (std::optional<End> entry = start_of(first); entry;
             entry = free_ends.touching(opposite(*entry))) {
            const std::size_t piece = piece_of(*entry);
            used[piece] = true;
            free_ends.withdraw(piece);
            extend(chain, pieces[piece], *entry);
        }
    }
    return chains;
}

}  // namespace fravel::edgechain
